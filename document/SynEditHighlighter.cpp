// The highlighter base: the sorted, owning attribute list and change notification.
#include "SynEditHighlighter.h"

#include "SynEditError.h"

#include <algorithm>

namespace syn {

void TSynHighlighterAttributes::SetBackground(TColor value)
{
    if (m_background != value) {
        m_background = value;
        changed();
    }
}

void TSynHighlighterAttributes::SetForeground(TColor value)
{
    if (m_foreground != value) {
        m_foreground = value;
        changed();
    }
}

void TSynHighlighterAttributes::SetStyle(TFontStyles value)
{
    if (m_style != value) {
        m_style = value;
        changed();
    }
}

// OnChange stays silent here, since the look itself is unchanged.
void TSynHighlighterAttributes::InternalSaveDefaultValues()
{
    m_defaultBackground = m_background;
    m_defaultForeground = m_foreground;
    m_defaultStyle = m_style;
}

void TSynHighlighterAttributes::changed()
{
    // OnChange is empty until ConnectAttributeChanges sets it, so colours chosen before that
    // notify nobody.
    if (OnChange)
        OnChange();
}

TSynCustomHighlighter::TSynCustomHighlighter() = default;
TSynCustomHighlighter::~TSynCustomHighlighter() = default;

// Ends only if repeated NextToken calls bring AtLineEnd to true.
void TSynCustomHighlighter::ScanToLineEnd()
{
    while (!AtLineEnd())
        NextToken();
}

// Indexes follow name order, so registering another attribute can shift them. The base keeps
// ownership of the result.
TSynHighlighterAttributes* TSynCustomHighlighter::Attribute(int index) const
{
    if (index < 0 || index >= AttrCount())
        return nullptr;
    return m_attributes[static_cast<std::size_t>(index)].get();
}

void TSynCustomHighlighter::SetEnabled(bool value)
{
    if (m_enabled != value) {
        m_enabled = value;
        DefHighlightChange();
    }
}

void TSynCustomHighlighter::HookAttrChangeEvent(THighlighterListener* listener)
{
    // A listener hooked twice is still told once, and a single unhook removes it. The list holds
    // plain pointers, so a listener must unhook before it is destroyed.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void TSynCustomHighlighter::UnhookAttrChangeEvent(THighlighterListener* listener)
{
    std::erase(m_listeners, listener);
}

void TSynCustomHighlighter::BeginUpdate()
{
    ++m_updateCount;
}

void TSynCustomHighlighter::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored, which keeps the count from going negative.
    if (m_updateCount == 0)
        return;
    if (--m_updateCount == 0 && m_changePending) {
        // Cleared before notifying: otherwise a listener that opens and closes an update of its
        // own would find the flag still set and start another round.
        m_changePending = false;
        DefHighlightChange();
    }
}

TSynHighlighterAttributes*
TSynCustomHighlighter::RegisterAttribute(std::unique_ptr<TSynHighlighterAttributes> attr)
{
    // The search gives the first name not less than the new one, so a duplicate can only stand at
    // pos, which is otherwise the place to insert.
    const auto pos = std::lower_bound(m_attributes.begin(), m_attributes.end(), attr->Name(),
                                      [](const std::unique_ptr<TSynHighlighterAttributes>& a,
                                         const std::string& name) { return a->Name() < name; });
    if (pos != m_attributes.end() && (*pos)->Name() == attr->Name())
        throw ESynError("Duplicate attribute name " + attr->Name());
    // Later inserts move the owning pointers, not the attributes, so the returned pointer stays
    // good.
    return m_attributes.insert(pos, std::move(attr))->get();
}

// Reaches only attributes already registered, so call it after the last RegisterAttribute; the
// values they hold then become the defaults.
void TSynCustomHighlighter::ConnectAttributeChanges()
{
    for (auto& attr : m_attributes) {
        attr->OnChange = [this] { DefHighlightChange(); };
        attr->InternalSaveDefaultValues();
    }
}

void TSynCustomHighlighter::DefHighlightChange()
{
    // However many changes arrive during an update, they leave one flag and so cause one
    // notification.
    if (m_updateCount > 0) {
        m_changePending = true;
        return;
    }
    // A listener may unhook itself while being told; walk a copy.
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        l->HighlighterAttrChanged();
}

} // namespace syn

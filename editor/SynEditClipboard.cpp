// Cut, Copy and Paste through the clipboard seam: plain text and the private format that also
// carries the selection mode.
#include "SynEditImpl.h"

#include "SynEditError.h"

namespace syn {
namespace {

constexpr const char* kCopyFailed = "Clipboard copy operation failed";
constexpr const char* kPasteFailed = "Clipboard paste operation failed.";

} // namespace

void TSynEdit::Impl::copyToClipboard()
{
    if (!selAvail())
        return;
    if (!m_clipboard)
        throw ESynError(kCopyFailed);
    const std::string text = selText();
    std::string plain = text;
    plain += '\0';
    std::string block;
    block.reserve(text.size() + 2);
    block += static_cast<char>(m_selectionMode);
    block += text;
    block += '\0';
    if (!m_clipboard->SetText(plain, block, m_codec))
        throw ESynError(kCopyFailed);
}

void TSynEdit::Impl::cutToClipboard()
{
    if (m_readOnly || !selAvail())
        return;
    copyToClipboard(); // a failed copy throws before anything is deleted
    const UndoBlock block(m_lines);
    deleteSelection(TSynChangeReason::crDelete);
}

void TSynEdit::Impl::pasteFromClipboard()
{
    if (m_readOnly)
        return;
    if (!m_clipboard)
        throw ESynError(kPasteFailed);
    std::optional<std::string> plain;
    std::optional<std::string> block;
    int unencodable = 0;
    if (!m_clipboard->GetText(plain, block, m_codec, unencodable))
        throw ESynError(kPasteFailed);
    if (unencodable > 0) {
        // Never a part of the text, nor a stand-in for what the encoding lacks.
        if (!acceptUnencodable())
            return;
        if (!m_clipboard->GetText(plain, block, m_codec, unencodable))
            throw ESynError(kPasteFailed);
    }

    std::string text;
    TSynSelectionMode mode = smNormal;
    if (block && !block->empty()) {
        // Our own format knows its length, so NULs inside the text survive.
        const auto modeByte = static_cast<unsigned char>((*block)[0]);
        mode = modeByte <= smColumn ? static_cast<TSynSelectionMode>(modeByte) : smNormal;
        text.assign(*block, 1);
        if (!text.empty() && text.back() == '\0')
            text.pop_back();
    } else if (plain) {
        // Plain text ends at its first NUL.
        text.assign(plain->c_str());
    } else {
        return;
    }
    {
        const UndoBlock undoBlock(m_lines);
        replaceSelection(NormalizeLineBreaks(text), mode, TSynChangeReason::crPaste);
    }
    ensureCaretVisible();
}

} // namespace syn

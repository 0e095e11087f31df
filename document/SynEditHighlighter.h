// The highlighter base and its display attributes: what an editor needs of any highlighter.
#pragma once

#include "SynEditTypes.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace syn {

// A set of byte values.
using TSynIdentChars = std::bitset<256>;

// The roles an editor asks a highlighter for through AttributeForRole.
constexpr int kRoleComment = 0;
constexpr int kRoleIdentifier = 1;
constexpr int kRoleKeyword = 2;
constexpr int kRoleString = 3;
constexpr int kRoleWhitespace = 4;
constexpr int kRoleSymbol = 5;

// How one class of tokens looks: colours and font style, with remembered defaults.
class TSynHighlighterAttributes
{
public:
    explicit TSynHighlighterAttributes(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    TColor Background() const { return m_background; }
    TColor Foreground() const { return m_foreground; }
    TFontStyles Style() const { return m_style; }
    void SetBackground(TColor value);
    void SetForeground(TColor value);
    void SetStyle(TFontStyles value);

    TColor DefaultBackground() const { return m_defaultBackground; }
    TColor DefaultForeground() const { return m_defaultForeground; }
    TFontStyles DefaultStyle() const { return m_defaultStyle; }
    // Records the current values as the defaults.
    void InternalSaveDefaultValues();

    // Fires only when a setter really changes a value.
    std::function<void()> OnChange;

private:
    void changed();

    std::string m_name;
    TColor m_background = clNone;
    TColor m_foreground = clNone;
    TFontStyles m_style;
    TColor m_defaultBackground = clNone;
    TColor m_defaultForeground = clNone;
    TFontStyles m_defaultStyle;
};

// Where a scan of one line stands. A caller keeps its own as a value and hands it back, so that
// painting, rescanning, bracket matching or a parser can each scan without losing another's
// place. Details is the highlighter's own (for example the identifier being classified).
struct TSynScanState
{
    std::string_view Line;
    std::intptr_t Range = 0;
    std::int32_t LineIndex = 0;
    std::int32_t TokenStart = 0;
    std::int32_t ScanPos = 0;
    std::int32_t TokenKind = 0;
    std::array<std::int32_t, 2> Details{};
};

// An editor that wants to know when a highlighter's look changes.
class THighlighterListener
{
public:
    virtual void HighlighterAttrChanged() = 0;

protected:
    virtual ~THighlighterListener() = default;
};

class TSynCustomHighlighter
{
public:
    TSynCustomHighlighter();
    virtual ~TSynCustomHighlighter();
    TSynCustomHighlighter(const TSynCustomHighlighter&) = delete;
    TSynCustomHighlighter& operator=(const TSynCustomHighlighter&) = delete;

    // What a highlighter supplies.
    virtual TSynHighlighterAttributes* AttributeForRole(int role) const = 0;
    virtual TSynIdentChars IdentifierCharSet() const = 0;
    virtual std::string SampleText() const { return {}; }
    virtual bool FilterDiffersFromDefault() const { return !m_defaultFilter.empty(); }
    virtual std::string LanguageTitle() const = 0;

    virtual bool AtLineEnd() const = 0;
    virtual std::intptr_t CurrentRange() const { return 0; }
    virtual std::string TokenText() const = 0;
    // The current token's bytes without a copy; valid while the line is.
    virtual std::string_view TokenView() const = 0;
    virtual TSynHighlighterAttributes* AttributeOfToken() const = 0;
    virtual int TokenKindCode() const = 0;
    virtual int TokenStartIndex() const = 0;
    virtual void NextToken() = 0;
    // The caller keeps the text alive and unchanged while it queries tokens of this line.
    virtual void StartLine(std::string_view lineText, int lineIndex) = 0;
    virtual void RestoreRange(std::intptr_t) {}
    virtual void ClearRange() {}
    // The scan as it stands, and back to a scan saved before.
    virtual TSynScanState SaveScanState() const = 0;
    virtual void RestoreScanState(const TSynScanState& state) = 0;

    // What the base provides.
    // Runs NextToken until AtLineEnd; a highlighter may do the same faster.
    virtual void ScanToLineEnd();
    int AttrCount() const { return static_cast<int>(m_attributes.size()); }
    TSynHighlighterAttributes* Attribute(int index) const;

    const std::string& DefaultFilter() const { return m_defaultFilter; }
    void SetDefaultFilter(std::string value) { m_defaultFilter = std::move(value); }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);

    void HookAttrChangeEvent(THighlighterListener* listener);
    void UnhookAttrChangeEvent(THighlighterListener* listener);
    // While an update is in progress, attribute changes are only noted; the end notifies once.
    void BeginUpdate();
    void EndUpdate();
    bool UpdateInProgress() const { return m_updateCount > 0; }

protected:
    // Adds an attribute under its display name, sorted by name; a second one of the same name is
    // refused with an error. Ownership passes to the base.
    TSynHighlighterAttributes* RegisterAttribute(std::unique_ptr<TSynHighlighterAttributes> attr);
    void ConnectAttributeChanges();
    void DefHighlightChange();

private:
    std::vector<std::unique_ptr<TSynHighlighterAttributes>> m_attributes;
    std::vector<THighlighterListener*> m_listeners;
    std::string m_defaultFilter;
    bool m_enabled = true;
    int m_updateCount = 0;
    bool m_changePending = false;
};

// Scans with a highlighter for as long as it lives, then gives the scan that was going on back.
class TSynScanScope
{
public:
    explicit TSynScanScope(TSynCustomHighlighter& highlighter)
        : m_highlighter(highlighter), m_saved(highlighter.SaveScanState())
    {
    }
    ~TSynScanScope() { m_highlighter.RestoreScanState(m_saved); }
    TSynScanScope(const TSynScanScope&) = delete;
    TSynScanScope& operator=(const TSynScanScope&) = delete;

private:
    TSynCustomHighlighter& m_highlighter;
    TSynScanState m_saved;
};

} // namespace syn

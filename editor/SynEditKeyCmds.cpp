// The key map: the 82 default bindings as a table, lookup by exact key and modifiers, and the
// text form of a shortcut.
#include "SynEditKeyCmds.h"

#include "SynEditError.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace syn {
namespace {

// The bindings the main window stores with its editor, in their stored order.
constexpr std::array<TSynEditKeyStroke, 82> kDefaultKeystrokes = {{
    {ecUp, 38},
    {ecSelUp, 8230},
    {ecScrollUp, 16422},
    {ecDown, 40},
    {ecSelDown, 8232},
    {ecScrollDown, 16424},
    {ecLeft, 37},
    {ecSelLeft, 8229},
    {ecWordLeft, 16421},
    {ecSelWordLeft, 24613},
    {ecRight, 39},
    {ecSelRight, 8231},
    {ecWordRight, 16423},
    {ecSelWordRight, 24615},
    {ecPageDown, 34},
    {ecSelPageDown, 8226},
    {ecPageBottom, 16418},
    {ecSelPageBottom, 24610},
    {ecPageUp, 33},
    {ecSelPageUp, 8225},
    {ecPageTop, 16417},
    {ecSelPageTop, 24609},
    {ecLineStart, 36},
    {ecSelLineStart, 8228},
    {ecEditorTop, 16420},
    {ecSelEditorTop, 24612},
    {ecLineEnd, 35},
    {ecSelLineEnd, 8227},
    {ecEditorBottom, 16419},
    {ecSelEditorBottom, 24611},
    {ecToggleMode, 45},
    {ecCopy, 16429},
    {ecPaste, 8237},
    {ecDeleteChar, 46},
    {ecCut, 8238},
    {ecDeleteLastChar, 8},
    {ecDeleteLastChar, 8200},
    {ecDeleteLastWord, 16392},
    {ecUndo, 32776},
    {ecRedo, 40968},
    {ecLineBreak, 13},
    {ecLineBreak, 8205},
    {ecTab, 9},
    {ecShiftTab, 8201},
    {ecContextHelp, 16496},
    {ecSelectAll, 16449},
    {ecCopy, 16451},
    {ecBlockIndent, 24649},
    {ecLineBreak, 16461},
    {ecInsertLine, 16462},
    {ecDeleteWord, 16468},
    {ecBlockUnindent, 24661},
    {ecPaste, 16470},
    {ecCut, 16472},
    {ecDeleteLine, 16473},
    {ecDeleteEOL, 24665},
    {ecUndo, 16474},
    {ecRedo, 24666},
    {ecGotoMarker0, 16432},
    {ecGotoMarker0 + 1, 16433},
    {ecGotoMarker0 + 2, 16434},
    {ecGotoMarker0 + 3, 16435},
    {ecGotoMarker0 + 4, 16436},
    {ecGotoMarker0 + 5, 16437},
    {ecGotoMarker0 + 6, 16438},
    {ecGotoMarker0 + 7, 16439},
    {ecGotoMarker0 + 8, 16440},
    {ecGotoMarker9, 16441},
    {ecSetMarker0, 24624},
    {ecSetMarker0 + 1, 24625},
    {ecSetMarker0 + 2, 24626},
    {ecSetMarker0 + 3, 24627},
    {ecSetMarker0 + 4, 24628},
    {ecSetMarker0 + 5, 24629},
    {ecSetMarker0 + 6, 24630},
    {ecSetMarker0 + 7, 24631},
    {ecSetMarker0 + 8, 24632},
    {ecSetMarker9, 24633},
    {ecNormalSelect, 24654},
    {ecColumnSelect, 24643},
    {ecLineSelect, 24652},
    {ecMatchBracket, 24642},
}};

// Pairs a virtual-key code with its label. The label is a view, so it has to point at text that
// outlives the table, as the string literals below do.
struct KeyName
{
    std::uint16_t key;
    std::string_view name;
};

constexpr std::array<KeyName, 15> kKeyNames = {{
    {VK_BACK, "BkSp"},
    {VK_TAB, "Tab"},
    {VK_RETURN, "Enter"},
    {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},
    {VK_NEXT, "PgDn"},
    {VK_END, "End"},
    {VK_HOME, "Home"},
    {VK_LEFT, "Left"},
    {VK_UP, "Up"},
    {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},
    {VK_INSERT, "Ins"},
    {VK_DELETE, "Del"},
}};

// Tries the named keys first, then the ranges whose labels can be computed. An empty result means
// the key has no label, which ShortCutToText relies on.
std::string keyName(std::uint16_t key)
{
    for (const KeyName& k : kKeyNames)
        if (k.key == key)
            return std::string(k.name);
    // Virtual-key codes of digits and capital letters equal their character codes, so the code
    // itself is the label. Lower-case codes must stay out: 97 is 'a' as a character but a numeric
    // keypad key as a virtual key.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    // Covers F1 to F24, codes 112 to 135: 123 gives 123 - 112 + 1, hence "F12".
    if (key >= VK_F1 && key < VK_F1 + 24)
        return "F" + std::to_string(key - VK_F1 + 1);
    return {};
}

} // namespace

// The check comes before the append, so a throw leaves the list unchanged. Only the shortcut has
// to be unique; one command may have several, as ecCopy does with 16429 and 16451.
void TSynEditKeyStrokes::Add(TSynEditorCommand command, TShortCut shortCut)
{
    if (FindShortCut(shortCut) != ecNone)
        throw ESynError("Shortcut already exists");
    m_items.push_back({command, shortCut});
}

// Compares the whole value, modifier bits included: 8 finds ecDeleteLastChar in the default map,
// while 16392, the same key with a modifier, finds ecDeleteLastWord.
TSynEditorCommand TSynEditKeyStrokes::FindShortCut(TShortCut shortCut) const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const TSynEditKeyStroke& k) {
        return k.ShortCut == shortCut;
    });
    if (it == m_items.end())
        return ecNone;
    return it->Command;
}

TSynEditorCommand TSynEditKeyStrokes::FindKeycode(std::uint16_t key, TShiftState shift) const
{
    // The key has to fit the low byte, since the bits above it hold modifiers: a key of 8230 would
    // otherwise read as key 38 with a modifier and could find ecSelUp. Zero is no key at all.
    if (key == 0 || key > 0xFF)
        return ecNone;
    return FindShortCut(ShortCut(key, shift));
}

void TSynEditKeyStrokes::ResetDefaults()
{
    // Has to come first: Add throws on a bound shortcut, so a second reset would fail at the first
    // row. Going through Add also means a duplicate row in the table cannot slip in unnoticed.
    m_items.clear();
    for (const TSynEditKeyStroke& k : kDefaultKeystrokes)
        Add(k.Command, k.ShortCut);
}

std::string ShortCutToText(TShortCut shortCut)
{
    // The low byte is the key: 24666 & 0xFF is 90, 'Z', and the bits left over give
    // "Shift+Ctrl+Z".
    const std::string name = keyName(static_cast<std::uint16_t>(shortCut & 0xFF));
    // Without a key label the whole text is empty, so a caller never gets a dangling "Ctrl+".
    if (name.empty())
        return {};
    std::string text;
    // The prefixes have a fixed order, Shift, Ctrl, Alt, so a given shortcut has just one text
    // form.
    if (shortCut & scShift)
        text += "Shift+";
    if (shortCut & scCtrl)
        text += "Ctrl+";
    if (shortCut & scAlt)
        text += "Alt+";
    return text + name;
}

} // namespace syn

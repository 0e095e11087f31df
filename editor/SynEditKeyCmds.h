// Editor commands and the key map that binds shortcuts to them.
#pragma once

#include "SynEditTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace syn {

using TSynEditorCommand = std::uint16_t;

// Command numbers of the editor's command vocabulary.
enum : TSynEditorCommand
{
    ecNone = 0,
    ecLeft = 1,
    ecRight = 2,
    ecUp = 3,
    ecDown = 4,
    ecWordLeft = 5,
    ecWordRight = 6,
    ecLineStart = 7,
    ecLineEnd = 8,
    ecPageUp = 9,
    ecPageDown = 10,
    ecPageLeft = 11,
    ecPageRight = 12,
    ecPageTop = 13,
    ecPageBottom = 14,
    ecEditorTop = 15,
    ecEditorBottom = 16,
    ecGotoXY = 17,
    ecSelection = 100, // added to a movement command: extend the selection
    ecSelLeft = ecLeft + ecSelection,
    ecSelRight = ecRight + ecSelection,
    ecSelUp = ecUp + ecSelection,
    ecSelDown = ecDown + ecSelection,
    ecSelWordLeft = ecWordLeft + ecSelection,
    ecSelWordRight = ecWordRight + ecSelection,
    ecSelLineStart = ecLineStart + ecSelection,
    ecSelLineEnd = ecLineEnd + ecSelection,
    ecSelPageUp = ecPageUp + ecSelection,
    ecSelPageDown = ecPageDown + ecSelection,
    ecSelPageTop = ecPageTop + ecSelection,
    ecSelPageBottom = ecPageBottom + ecSelection,
    ecSelEditorTop = ecEditorTop + ecSelection,
    ecSelEditorBottom = ecEditorBottom + ecSelection,
    ecSelGotoXY = ecGotoXY + ecSelection,
    ecSelectAll = 199,
    ecScrollUp = 211,
    ecScrollDown = 212,
    ecScrollLeft = 213,
    ecScrollRight = 214,
    ecInsertMode = 221,
    ecOverwriteMode = 222,
    ecToggleMode = 223,
    ecNormalSelect = 231,
    ecColumnSelect = 232,
    ecLineSelect = 233,
    ecMatchBracket = 250,
    ecGotoMarker0 = 301,
    ecGotoMarker9 = 310,
    ecSetMarker0 = 351,
    ecSetMarker9 = 360,
    ecDeleteLastChar = 501,
    ecDeleteChar = 502,
    ecDeleteWord = 503,
    ecDeleteLastWord = 504,
    ecDeleteBOL = 505,
    ecDeleteEOL = 506,
    ecDeleteLine = 507,
    ecClearAll = 508,
    ecLineBreak = 509,
    ecInsertLine = 510,
    ecChar = 511,
    ecImeStr = 550,
    ecUndo = 601,
    ecRedo = 602,
    ecCut = 603,
    ecCopy = 604,
    ecPaste = 605,
    ecBlockIndent = 610,
    ecBlockUnindent = 611,
    ecTab = 612,
    ecShiftTab = 613,
    ecString = 630, // types a string (ExecuteCommand with text), each character as one key would
    ecContextHelp = 490,
};

// Virtual-key codes the key map uses.
enum : std::uint16_t
{
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_F1 = 112,
};

struct TSynEditKeyStroke
{
    TSynEditorCommand Command = ecNone;
    TShortCut ShortCut = 0;
};

// The ordered list of bindings; a shortcut is bound at most once.
class TSynEditKeyStrokes
{
public:
    // Throws ESynError "Shortcut already exists" when the shortcut is bound.
    void Add(TSynEditorCommand command, TShortCut shortCut);
    // The command bound to exactly this key and modifier set, or ecNone.
    TSynEditorCommand FindKeycode(std::uint16_t key, TShiftState shift) const;
    TSynEditorCommand FindShortCut(TShortCut shortCut) const;
    const std::vector<TSynEditKeyStroke>& Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }
    void Clear() { m_items.clear(); }
    // The 82 bindings the main window stores with its editor.
    void ResetDefaults();

private:
    std::vector<TSynEditKeyStroke> m_items;
};

// "Shift+Ctrl+Z" and the like.
std::string ShortCutToText(TShortCut shortCut);

} // namespace syn

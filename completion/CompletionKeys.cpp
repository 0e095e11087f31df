// The key-down and character tables of the open completion list.
#include "CompletionKeys.h"

#include "SynEditKeyCmds.h"

#include <array>

namespace syn {

namespace {

// Which modifier states a row of the key-down table accepts.
enum class Mods : std::uint8_t
{
    Any,
    CtrlHeld,
    NoCtrl,
    NoModifier,
    NoCtrlNoAlt,
};

struct KeyRow
{
    std::uint16_t key;
    Mods mods;
    ListKeyAction action;
};

// ListKeyDownAction takes the first row that fits. The two VK_UP rows and the two VK_DOWN rows
// split on Ctrl alone, so one of each pair fits whatever else is held: Ctrl+Up gives First,
// Shift+Up gives Up.
constexpr std::array kKeyTable{
    KeyRow{VK_UP, Mods::CtrlHeld, ListKeyAction::First},
    KeyRow{VK_UP, Mods::NoCtrl, ListKeyAction::Up},
    KeyRow{VK_DOWN, Mods::CtrlHeld, ListKeyAction::Last},
    KeyRow{VK_DOWN, Mods::NoCtrl, ListKeyAction::Down},
    KeyRow{VK_PRIOR, Mods::Any, ListKeyAction::PageUp},
    KeyRow{VK_NEXT, Mods::Any, ListKeyAction::PageDown},
    KeyRow{VK_HOME, Mods::Any, ListKeyAction::First},
    KeyRow{VK_END, Mods::Any, ListKeyAction::Last},
    KeyRow{VK_RETURN, Mods::Any, ListKeyAction::Accept},
    KeyRow{VK_ESCAPE, Mods::Any, ListKeyAction::Close},
    KeyRow{VK_BACK, Mods::NoModifier, ListKeyAction::Backspace},
    KeyRow{VK_TAB, Mods::NoCtrlNoAlt, ListKeyAction::FocusScrollBar},
};

constexpr bool fits(Mods mods, TShiftState shift)
{
    switch (mods) {
    case Mods::Any:
        return true;
    case Mods::CtrlHeld:
        return has(shift, TShiftState::Ctrl);
    case Mods::NoCtrl:
        return !has(shift, TShiftState::Ctrl);
    case Mods::NoModifier:
        // An exact comparison: one flag of any kind in shift, even Shift alone, turns the
        // Backspace row down.
        return shift == TShiftState::None;
    case Mods::NoCtrlNoAlt:
        // Shift is left out on purpose of the test, so Shift+Tab fits the same row as Tab.
        return !has(shift, TShiftState::Ctrl) && !has(shift, TShiftState::Alt);
    }
    return false;
}

// Both bounds belong to the row, so a row for one character repeats its code.
struct CharRow
{
    unsigned char first;
    unsigned char last;
    ListCharAction action;
};

// Characters outside every row close the list.
constexpr std::array kCharTable{
    CharRow{0x08, 0x08, ListCharAction::PassToEditor},
    CharRow{0x20, 0x20, ListCharAction::Accept},
    CharRow{0x21, 0x7A, ListCharAction::Append},
};

} // namespace

ListKeyAction ListKeyDownAction(std::uint16_t key, TShiftState shift)
{
    for (const KeyRow& row : kKeyTable) {
        if (row.key == key && fits(row.mods, shift))
            return row.action;
    }
    // Also reached when the key has a row but its modifiers do not fit, as with Ctrl+Tab.
    return ListKeyAction::None;
}

ListCharAction ListCharActionFor(unsigned char ch)
{
    // The rows do not overlap, so their order has no effect. The last one ends at 0x7A, so '{'
    // (0x7B) falls through to Close.
    for (const CharRow& row : kCharTable) {
        if (ch >= row.first && ch <= row.last)
            return row.action;
    }
    return ListCharAction::Close;
}

} // namespace syn

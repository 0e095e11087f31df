// What the open completion list does with a key-down and with a typed character: two tables.
#pragma once

#include "SynEditTypes.h"

#include <cstdint>

namespace syn {

enum class ListKeyAction : std::uint8_t
{
    None,
    First,
    Last,
    Up,
    Down,
    PageUp,
    PageDown,
    Accept,
    Close,
    Backspace,      // drop the word's last character and delete one in the editor
    FocusScrollBar, // Tab and Shift+Tab
};

enum class ListCharAction : std::uint8_t
{
    Accept,       // the space: accept, the character is dropped
    Append,       // '!'..'z': add to the word, filter, type it into the editor
    PassToEditor, // the Backspace character: handed to ecChar, which ignores it
    Close,        // everything else: close, the character is dropped
};

// The first row of the key-down table that fits the key and its modifiers.
ListKeyAction ListKeyDownAction(std::uint16_t key, TShiftState shift);
ListCharAction ListCharActionFor(unsigned char ch);

} // namespace syn

// Scripted editing for tests: a text with its caret and selection marked, keys to press, and the
// editor's state rendered back in the same notation.
//
// Marks: '|' the caret, '^' the selection's anchor, '>' the moving end when it is not at the
// caret, '~' a column beyond the end of a line (it is not part of the text). Lines are separated
// by '\n'. Scripts: plain characters are typed; "{Shift+Ctrl+Left}" presses a key.
#pragma once

#include "FakeClipboard.h"
#include "SynEdit.h"
#include "SynEditPlatform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace syn::test {

struct Marked
{
    std::vector<std::string> lines;
    TBufferCoord caret;
    std::optional<TBufferCoord> anchor;
    std::optional<TBufferCoord> movingEnd;
};

Marked ParseMarked(std::string_view marked);
// Loads the text and puts the caret and selection where the marks say.
void Load(TSynEdit& editor, std::string_view marked);
std::string Render(const TSynEdit& editor);
// The marked text in the form Render gives it.
std::string Canonical(std::string_view marked);
// Types plain characters and presses {Key} shortcuts through KeyDown and KeyPress.
void Press(TSynEdit& editor, std::string_view script);
// "Shift+Ctrl+Z" → the key and modifiers; throws on an unknown name.
void ParseKey(std::string_view name, std::uint16_t& key, TShiftState& shift);

using testfakes::FakeClipboard;

class FakeBeep : public IBeep
{
public:
    void MessageBeep(unsigned type) override { beeps.push_back(type); }
    std::vector<unsigned> beeps;
};

} // namespace syn::test

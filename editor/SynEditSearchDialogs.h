// What the find and replace dialogs' handlers do with a press of their buttons: build the search
// options from the dialog's, call the editor's search and replace, and handle Not found.
#pragma once

#include "SynEdit.h"
#include "SynEditPlatform.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace syn {

enum TFindOption : std::uint16_t
{
    frDown = 1u << 0,
    frFindNext = 1u << 1,
    frHideMatchCase = 1u << 2,
    frHideWholeWord = 1u << 3,
    frHideUpDown = 1u << 4,
    frMatchCase = 1u << 5,
    frDisableMatchCase = 1u << 6,
    frDisableUpDown = 1u << 7,
    frDisableWholeWord = 1u << 8,
    frReplace = 1u << 9,
    frReplaceAll = 1u << 10,
    frWholeWord = 1u << 11,
    frShowHelp = 1u << 12,
    // Replace All over the whole text rather than from the caret on.
    frWholeFile = 1u << 13,
};
using TFindOptions = std::uint16_t;

// Backwards, match case and whole word as the dialog's options give them.
TSynSearchOptions SearchDirectionAndMatch(TFindOptions options);

// Not found: the information beep, then the selection collapses on the side the search went to
// and the caret goes to the selection start.
void SearchNotFound(TSynEdit& editor, TSynSearchOptions options, IBeep& beep);

// A press of Find Next in the find dialog. Returns the editor's result.
int FindDialogFind(TSynEdit& editor, std::string_view findText, TFindOptions options, IBeep& beep);

// A press of Find Next, Replace or Replace All in the replace dialog. When the selection holds
// exactly the find text, the caret first goes to its start, so Replace acts on what Find Next
// selected. Replace All with frWholeFile starts at the top of the text instead, so it takes every
// occurrence as one undo step. Returns the editor's result.
int ReplaceDialogReplace(TSynEdit& editor, std::string_view findText, std::string_view replaceText,
                         TFindOptions options, IBeep& beep);

// F3 and Shift+F3: the last search again, down or up, with its match case and whole word. A
// selection that is an occurrence counts as found already, so the search starts past it.
int FindAgain(TSynEdit& editor, std::string_view findText, TFindOptions options, bool down,
              IBeep& beep);

// What Find and Replace open with: the selection when it lies on one line, else the word at the
// caret; empty when there is neither.
std::string SearchTextAtCaret(TSynEdit& editor);

} // namespace syn

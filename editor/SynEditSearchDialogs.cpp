// The find and replace dialogs' handlers as core functions the main window calls.
#include "SynEditSearchDialogs.h"

#include "SynEditSearchEngine.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace syn {

// Upwards is the default: without frDown the search runs backwards. The replace flags are not
// carried over; ReplaceDialogReplace adds those itself.
TSynSearchOptions SearchDirectionAndMatch(TFindOptions options)
{
    TSynSearchOptions result = 0;
    if (!(options & frDown))
        result |= ssoBackwards;
    if (options & frMatchCase)
        result |= ssoMatchCase;
    if (options & frWholeWord)
        result |= ssoWholeWord;
    return result;
}

// Collapses the selection to the edge the search was heading for: its start when backwards, its
// end when forward.
void SearchNotFound(TSynEdit& editor, TSynSearchOptions options, IBeep& beep)
{
    beep.MessageBeep(MB_ICONINFORMATION);
    if (options & ssoBackwards)
        editor.SetBlockEnd(editor.BlockBegin());
    else
        editor.SetBlockBegin(editor.BlockEnd());
    // With the selection collapsed, BlockBegin is that edge in both directions.
    editor.SetCaretXY(editor.BlockBegin());
}

// The search starts at the caret and selects the match it finds. An empty search text counts as
// not found, so it beeps too.
int FindDialogFind(TSynEdit& editor, std::string_view findText, TFindOptions options, IBeep& beep)
{
    const TSynSearchOptions search = SearchDirectionAndMatch(options);
    const int found = editor.SearchReplace(findText, {}, search);
    if (found == 0)
        SearchNotFound(editor, search, beep);
    return found;
}

int ReplaceDialogReplace(TSynEdit& editor, std::string_view findText, std::string_view replaceText,
                         TFindOptions options, IBeep& beep)
{
    TSynSearchOptions search = 0;
    // Whole file: every occurrence from the top, whatever the selection mode's range rules say.
    std::optional<TSynSelectionModeScope> wholeFile;
    // The exact bytes, whatever the match-case box says.
    auto atSelectedOccurrence = [&] {
        // In normal mode a forward search takes only matches starting at or after the caret. With
        // "foo" selected from column 5 to 8 and the caret at 8, that occurrence would be passed
        // over; moving the caret to 5 lets it be replaced.
        if (editor.SelAvail() && editor.SelText() == findText)
            editor.SetCaretX(editor.BlockBegin().Char);
    };
    if (options & frReplace) {
        atSelectedOccurrence();
        search |= ssoReplace;
    }
    if (options & frReplaceAll) {
        if (options & frWholeFile) {
            // Column mode would limit matches to the width of the last line: with 10 characters
            // there, a match at column 20 elsewhere is dropped. The scope is declared outside this
            // branch so that it still holds during SearchReplace.
            wholeFile.emplace(editor, smNormal);
            editor.SetCaretXY({1, 1});
        } else {
            atSelectedOccurrence();
        }
        search |= ssoReplaceAll;
    }
    search |= SearchDirectionAndMatch(options);
    const int found = editor.SearchReplace(findText, replaceText, search);
    if (found == 0)
        SearchNotFound(editor, search, beep);
    return found;
}

int FindAgain(TSynEdit& editor, std::string_view findText, TFindOptions options, bool down,
              IBeep& beep)
{
    // Keeps only the matching flags: the direction comes from `down`, and a repeated find never
    // replaces.
    TFindOptions again = options & (frMatchCase | frWholeWord);
    if (down)
        again |= frDown;
    const TSynSearchOptions search = SearchDirectionAndMatch(again);
    // Matches lie within one line, so a selection spanning lines cannot be one.
    if (editor.SelAvail() && editor.BlockBegin().Line == editor.BlockEnd().Line) {
        // Whether the selection is an occurrence is the search engine's call (case, word edges).
        TSynEditSearch engine;
        engine.SetPattern(findText, (search & ssoMatchCase) != 0, (search & ssoWholeWord) != 0,
                          editor.Codec());
        std::vector<TSearchMatch> matches;
        const TBufferCoord begin = editor.BlockBegin();
        engine.FindAll(editor.Lines().Get(begin.Line - 1), matches);
        // Matches count from 0 and columns from 1: a selection from column 5 to 8 becomes start 4,
        // length 3.
        const TSearchMatch selected{begin.Char - 1, editor.BlockEnd().Char - begin.Char};
        const bool isOccurrence =
            std::find(matches.begin(), matches.end(), selected) != matches.end();
        // Leaves the current occurrence behind in the direction of travel. After an upward find
        // the caret is at its start, and searching down from there would find it again.
        if (isOccurrence)
            editor.SetCaretXY(down ? editor.BlockEnd() : begin);
    }
    const int found = editor.SearchReplace(findText, {}, search);
    if (found == 0)
        SearchNotFound(editor, search, beep);
    return found;
}

// A selection wins over the word at the caret, but one spanning lines gives an empty string, as
// searches work line by line.
std::string SearchTextAtCaret(TSynEdit& editor)
{
    if (editor.SelAvail()) {
        if (editor.BlockBegin().Line != editor.BlockEnd().Line)
            return {};
        return editor.SelText();
    }
    // The editor hands out the word at the caret with its context-help command.
    std::string word;
    // The handler writes to `word` by reference, so `word` is declared first and outlives the
    // connection. It stays empty if the command reports nothing.
    const TConnection listening =
        editor.OnContextHelp.Connect([&](const std::string& text) { word = text; });
    editor.ExecuteCommand(ecContextHelp);
    return word;
}

} // namespace syn

// The find and replace dialogs' handlers as core functions the main window calls.
#include "SynEditSearchDialogs.h"

namespace syn {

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

void SearchNotFound(TSynEdit& editor, TSynSearchOptions options, IBeep& beep)
{
    beep.MessageBeep(MB_ICONINFORMATION);
    if (options & ssoBackwards)
        editor.SetBlockEnd(editor.BlockBegin());
    else
        editor.SetBlockBegin(editor.BlockEnd());
    editor.SetCaretXY(editor.BlockBegin());
}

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
    // The exact bytes, whatever the match-case box says.
    auto atSelectedOccurrence = [&] {
        if (editor.SelAvail() && editor.SelText() == findText)
            editor.SetCaretX(editor.BlockBegin().Char);
    };
    if (options & frReplace) {
        atSelectedOccurrence();
        search |= ssoReplace;
    }
    if (options & frReplaceAll) {
        atSelectedOccurrence();
        search |= ssoReplaceAll;
    }
    search |= SearchDirectionAndMatch(options);
    const int found = editor.SearchReplace(findText, replaceText, search);
    if (found == 0)
        SearchNotFound(editor, search, beep);
    return found;
}

} // namespace syn

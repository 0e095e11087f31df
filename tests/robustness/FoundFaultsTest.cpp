// Faults that the random editing and the fuzzers found, each kept as a small direct case.
#include "SynEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A replacement that leaves a blank at the end of a line longer than MaxLeftChar: trimming takes
// the blank away, and the caret must not stay beyond the new end of the line.
TEST(FoundFaults, ReplaceThatTrimsALongLineKeepsTheCaretOnIt)
{
    struct Case
    {
        const char* name;
        const char* replacement;
        syn::TSynSearchOptions options;
    };
    const syn::TSynSearchOptions backwards =
        syn::ssoMatchCase | syn::ssoWholeWord | syn::ssoBackwards;
    const Case cases[] = {
        {"Replace, a line break", "\n\t",
         static_cast<syn::TSynSearchOptions>(backwards | syn::ssoReplace)},
        {"Replace, nothing", "", static_cast<syn::TSynSearchOptions>(backwards | syn::ssoReplace)},
        {"Replace All, a line break", "\n\t",
         static_cast<syn::TSynSearchOptions>(backwards | syn::ssoReplaceAll)},
        {"Replace All, nothing", "",
         static_cast<syn::TSynSearchOptions>(backwards | syn::ssoReplaceAll)},
        {"Replace All forwards, blanks", "  ",
         static_cast<syn::TSynSearchOptions>(syn::ssoMatchCase | syn::ssoReplaceAll)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        syn::TSynEdit editor;
        const std::string line = std::string(2000, 'a') + " c";
        editor.SetText(line);
        editor.SetCaretXY({static_cast<int>(line.size()) + 1, 1});
        if (!(c.options & syn::ssoBackwards))
            editor.SetCaretXY({1, 1});
        EXPECT_EQ(editor.SearchReplace("c", c.replacement, c.options), 1);
        EXPECT_EQ(editor.Lines().Get(0), std::string(2000, 'a'));
        const int caretLine = editor.CaretY();
        const int length = static_cast<int>(editor.Lines().Get(caretLine - 1).size());
        EXPECT_LE(editor.CaretX(), std::max(editor.MaxLeftChar(), length + 1));
    }
}

} // namespace

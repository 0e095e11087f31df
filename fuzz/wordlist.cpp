// Fuzz target: the word lists and the completion list over them. A list loads as the lines the
// line-break rules give up to its first NUL, from memory and from a file alike; filtering keeps
// exactly the entries whose match text begins with the word; the word left of the caret is a
// run of the line that no separator breaks; a formatted entry lays out in order within its
// bytes; and accepting an entry into the editor can be undone to the text before it.
//
// Input: a flags byte (case-sensitive, pretty text, insert list), a caret byte, a length byte and
// that many bytes of editor line, then the word-list file.
#include "WordList.h"
#include "CodePage.h"
#include "CompletionEngine.h"
#include "CompletionMatch.h"
#include "FormattedText.h"
#include "FuzzSupport.h"
#include "LineBreakRules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool FoldedPrefix(std::string_view text, std::string_view word, bool caseSensitive)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        auto a = static_cast<unsigned char>(text[i]);
        auto b = static_cast<unsigned char>(word[i]);
        if (caseSensitive) {
            // Only ASCII letters fold; every other byte compares as it is.
            a = a >= 'a' && a <= 'z' ? static_cast<unsigned char>(a - 32) : a;
            b = b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 32) : b;
        } else {
            a = syn::codepage::ToLower(a);
            b = syn::codepage::ToLower(b);
        }
        if (a != b)
            return false;
    }
    return true;
}

bool EndsWord(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || std::string_view("()[].").find(c) != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto flags = static_cast<unsigned char>(input[0]);
    const std::size_t lineLength =
        std::min<std::size_t>(static_cast<unsigned char>(input[2]) % 32, size - 3);
    const int caretX = static_cast<unsigned char>(input[1]) % static_cast<int>(lineLength + 3) + 1;
    const std::string_view editorLine = input.substr(3, lineLength);
    const std::string_view file = input.substr(3 + lineLength);
    syn::MatchOptions options;
    options.caseSensitive = (flags & 1) != 0;
    options.usePrettyText = (flags & 2) != 0;

    // Loading: up to the first NUL, cut by the line-break rules; the file gives the same.
    syn::WordList items;
    items.SetText(file);
    const std::vector<std::string> expected =
        linebreaks::ExpectedLines(file.substr(0, file.find('\0')));
    FUZZ_CHECK(items.Lines() == expected, "the word list's entries");
    const std::string path = fuzzsupport::ScratchDir() + "/words.txt";
    fuzzsupport::WriteFile(path, file);
    syn::WordList fromFile;
    fromFile.Add("old entry");
    fromFile.LoadFromFile(path);
    FUZZ_CHECK(fromFile.Lines() == expected, "the word list read from a file");

    // Matching and filtering.
    const std::string word(syn::WordLeftOfCaret(editorLine, caretX));
    for (std::size_t k = word.size(); k-- > 0;)
        FUZZ_CHECK(!EndsWord(word[k]), "the word holds a separator");
    FUZZ_CHECK(editorLine.find(word) != std::string_view::npos, "the word is not in the line");
    syn::CompletionList list;
    list.Filter(items.Lines(), word, options);
    std::vector<int> kept;
    for (int i = 0; i < items.Count(); ++i) {
        const std::string& entry = items.Get(i);
        const auto tab = entry.find('\t');
        const std::string_view matchText = options.usePrettyText && tab != std::string::npos
                                               ? std::string_view(entry).substr(tab + 1)
                                               : std::string_view(entry);
        FUZZ_CHECK(syn::MatchText(entry, options.usePrettyText) == matchText, "the match text");
        FUZZ_CHECK(syn::MatchesWord(matchText, word) == FoldedPrefix(matchText, word, true),
                   "MatchesWord");
        if (FoldedPrefix(matchText, word, options.caseSensitive))
            kept.push_back(i);
    }
    FUZZ_CHECK(list.LineNumbers() == kept, "the filtered entries");
    for (const char move : file.substr(0, 16)) {
        list.MoveBy(static_cast<signed char>(move) % 20);
        if (!list.Empty()) {
            FUZZ_CHECK(list.Selection() >= 0 && list.Selection() < list.Count(), "the selection");
            FUZZ_CHECK(list.TopRow() <= list.Selection() &&
                           list.Selection() < list.TopRow() + syn::CompletionList::kPage,
                       "the selection is out of view");
        }
    }

    // Layout of formatted entries: runs in order, within the entry's bytes.
    const syn::TextWidthFn width = [](std::string_view bytes, syn::TFontStyles style) {
        return static_cast<int>(bytes.size()) * (style.contains(syn::fsBold) ? 8 : 7);
    };
    for (int i = 0; i < items.Count() && i < 64; ++i) {
        const std::string& entry = items.Get(i);
        std::size_t previousEnd = 0;
        for (const syn::FormattedRun& run : syn::LayoutFormattedText(entry, width)) {
            FUZZ_CHECK(run.begin >= previousEnd && run.begin <= run.end && run.end <= entry.size(),
                       "a run out of order or out of the entry");
            previousEnd = run.end;
        }
    }

    // Accepting into the editor, and undoing it.
    syn::TSynEdit editor;
    editor.SetText(editorLine);
    editor.SetCaretXY({caretX, 1});
    syn::CompletionEngine engine;
    engine.SetEditor(&editor);
    engine.SetCaseSensitive(options.caseSensitive);
    engine.SetUsePrettyText(options.usePrettyText);
    engine.SetUseInsertList((flags & 4) != 0);
    engine.ItemList() = items;
    engine.InsertList() = items;
    const std::string before = editor.Lines().Text();
    engine.Execute();
    engine.Accept();
    fuzzsupport::CheckEditor(editor);
    while (editor.CanUndo())
        editor.Undo();
    FUZZ_CHECK(editor.Lines().Text() == before, "undo after accepting does not restore the text");
    return 0;
}

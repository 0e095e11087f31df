// Fuzz target: the editor's command interpreter fed a byte string as commands. After every
// command the text holds no line break inside a line and the caret and selection stay in the
// text; at the end, undoing everything gives back the loaded bytes and redoing everything the
// last edited bytes.
//
// Input: one length byte and that many bytes of text (loaded as a file), then commands: each
// command byte picks an action, and some actions read the bytes after it as their arguments.
#include "FuzzSupport.h"
#include "SynEdit.h"
#include "SynEditError.h"
#include "SynEditSearchDialogs.h"
#include "SynHighlighterJASS.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Reads command bytes; past the end every byte reads as 0.
class Reader
{
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool done() const { return m_at >= m_bytes.size(); }
    unsigned byte()
    {
        return m_at < m_bytes.size() ? static_cast<unsigned char>(m_bytes[m_at++]) : 0;
    }
    std::string text()
    {
        const std::size_t n = byte() % 8;
        const std::string_view piece = m_bytes.substr(std::min(m_at, m_bytes.size()), n);
        m_at += piece.size();
        return std::string(piece);
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

struct NoBeep final : syn::IBeep
{
    void MessageBeep(unsigned) override {}
};

// clang-format off
constexpr syn::TSynEditorCommand kCommands[] = {
    syn::ecLeft, syn::ecRight, syn::ecUp, syn::ecDown,
    syn::ecWordLeft, syn::ecWordRight, syn::ecLineStart, syn::ecLineEnd,
    syn::ecPageUp, syn::ecPageDown, syn::ecPageTop, syn::ecPageBottom,
    syn::ecEditorTop, syn::ecEditorBottom, syn::ecSelLeft, syn::ecSelRight,
    syn::ecSelUp, syn::ecSelDown, syn::ecSelWordLeft, syn::ecSelWordRight,
    syn::ecSelLineStart, syn::ecSelLineEnd, syn::ecSelPageUp, syn::ecSelPageDown,
    syn::ecSelEditorTop, syn::ecSelEditorBottom, syn::ecSelectAll, syn::ecScrollUp,
    syn::ecScrollDown, syn::ecScrollLeft, syn::ecScrollRight, syn::ecToggleMode,
    syn::ecNormalSelect, syn::ecColumnSelect, syn::ecLineSelect, syn::ecMatchBracket,
    syn::ecDeleteLastChar, syn::ecDeleteChar, syn::ecDeleteWord, syn::ecDeleteLastWord,
    syn::ecDeleteBOL, syn::ecDeleteEOL, syn::ecDeleteLine, syn::ecClearAll,
    syn::ecLineBreak, syn::ecInsertLine, syn::ecUndo, syn::ecRedo,
    syn::ecCut, syn::ecCopy, syn::ecPaste, syn::ecBlockIndent,
    syn::ecBlockUnindent, syn::ecTab, syn::ecShiftTab, syn::ecContextHelp,
    syn::ecSetMarker0, syn::ecSetMarker0 + 5, syn::ecGotoMarker0, syn::ecGotoMarker0 + 5,
    syn::ecPageLeft, syn::ecPageRight, syn::ecInsertMode, syn::ecOverwriteMode,
};
// clang-format on
constexpr unsigned kCommandCount = sizeof kCommands / sizeof kCommands[0];

// Positions reach a little past the text and, now and then, far outside it.
syn::TBufferCoord Position(Reader& in)
{
    const unsigned a = in.byte();
    const unsigned b = in.byte();
    return {static_cast<int>(b) - (a & 0x80 ? 0 : 8) + ((a & 0x40) ? 1000 : 0),
            static_cast<int>(a & 0x3F) - 2};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t textLength =
        std::min<std::size_t>(static_cast<unsigned char>(input[0]), size - 1);
    Reader in(input.substr(1 + textLength));

    syn::TSynJASSSyn highlighter;
    syn::TSynEdit editor;
    fuzzsupport::FakeClipboard clipboard;
    NoBeep beep;
    editor.SetHighlighter(&highlighter);
    editor.SetClipboard(&clipboard);
    editor.SetLinesInWindow(5);
    editor.SetCharsInWindow(20);
    editor.Lines().LoadFromBytes(input.substr(1, textLength));
    const std::string original = editor.Lines().Text();
    std::string latest = original; // the text at the far end of the redo history

    // Far below the cap of the undo history, so that undoing everything reaches the start.
    constexpr int kMaxSteps = 600;
    constexpr int kMaxLines = 4000;
    constexpr std::size_t kMaxBytes = 64 * 1024;
    for (int step = 0; step < kMaxSteps && !in.done(); ++step) {
        const int undoBefore = editor.Lines().UndoCount();
        const unsigned op = in.byte();
        bool historyMove = false;
        try {
            switch (op % 16) {
            case 0:
            case 1:
            case 2:
                editor.KeyPress(static_cast<char>(in.byte()));
                break;
            case 3:
            case 4:
            case 5: {
                const syn::TSynEditorCommand command = kCommands[in.byte() % kCommandCount];
                historyMove = command == syn::ecUndo || command == syn::ecRedo;
                editor.ExecuteCommand(command, static_cast<char>(in.byte()));
                break;
            }
            case 6: {
                // Any key through the key map, with any modifiers.
                const auto key = static_cast<std::uint16_t>(in.byte());
                const auto shift = static_cast<syn::TShiftState>(in.byte() & 7);
                const auto command = editor.Keystrokes().FindKeycode(key, shift);
                historyMove = command == syn::ecUndo || command == syn::ecRedo;
                editor.KeyDown(key, shift);
                break;
            }
            case 7:
                editor.SetCaretXY(Position(in));
                break;
            case 8: {
                const syn::TBufferCoord from = Position(in);
                editor.MoveCaretAndSelection(from, Position(in), (op & 0x10) != 0);
                break;
            }
            case 9: {
                const unsigned flags = in.byte();
                const std::string find = in.text();
                const std::string replace = in.text();
                if (flags & 0x80) {
                    syn::TFindOptions options = static_cast<syn::TFindOptions>(
                        (flags & 1 ? syn::frDown : 0) | (flags & 2 ? syn::frMatchCase : 0) |
                        (flags & 4 ? syn::frWholeWord : 0) | (flags & 8 ? syn::frReplace : 0) |
                        (flags & 16 ? syn::frReplaceAll : 0));
                    syn::ReplaceDialogReplace(editor, find, replace, options, beep);
                } else {
                    editor.SearchReplace(find, replace,
                                         static_cast<syn::TSynSearchOptions>(flags & 31));
                }
                break;
            }
            case 10: {
                // What another program leaves on the clipboard, or a failing clipboard.
                const unsigned how = in.byte();
                const std::string text = in.text();
                clipboard.failRead = (how & 3) == 3;
                clipboard.failWrite = (how & 12) == 12;
                clipboard.plain = text + '\0';
                if (how & 0x10)
                    clipboard.block = static_cast<char>(how >> 5) + text + '\0';
                else
                    clipboard.block.reset();
                break;
            }
            case 11:
                editor.MoveSelectionTo(Position(in));
                break;
            case 12:
                editor.SetSelText(in.text());
                break;
            case 13:
                editor.SelectWordAt(Position(in));
                break;
            case 14:
                editor.Lines().MarkSaved();
                break;
            default:
                historyMove = true;
                if (op & 0x10)
                    editor.Redo();
                else
                    editor.Undo();
                break;
            }
        } catch (const syn::ESynError& e) {
            // Only a failing clipboard may refuse a command.
            const std::string message = e.what();
            FUZZ_CHECK(message == "Clipboard copy operation failed" ||
                           message == "Clipboard paste operation failed.",
                       message);
        }
        fuzzsupport::CheckEditor(editor);
        if (!historyMove && editor.Lines().UndoCount() != undoBefore)
            latest = editor.Lines().Text();
        if (editor.Lines().UndoCount() >= 1000)
            break;
        // Column pastes and drags can double the text a few times over; past this size every
        // check, here and on each step of undoing and redoing everything, walks a text that tells
        // no more than a smaller one, so the run stops.
        if (editor.Lines().Count() > kMaxLines || editor.Lines().Text().size() > kMaxBytes)
            break;
    }

    while (editor.CanUndo()) {
        editor.Undo();
        fuzzsupport::CheckEditor(editor);
    }
    FUZZ_CHECK(editor.Lines().Text() == original, "undoing everything does not restore the text");
    while (editor.CanRedo()) {
        editor.Redo();
        fuzzsupport::CheckEditor(editor);
    }
    FUZZ_CHECK(editor.Lines().Text() == latest, "redoing everything does not give the last text");
    return 0;
}

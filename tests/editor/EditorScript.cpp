// The marked-text notation and key scripts of the editor tests.
#include "EditorScript.h"

#include <stdexcept>

namespace syn::test {

// Splits marked text into bare lines and one-based positions. Load puts these into an editor,
// Press then drives it, and Canonical and Render write text and marks back through the same
// renderer, so a test can compare two strings. Columns count bytes and a mark takes none: "a|b"
// gives the line "ab" with the caret at column 2. A '~' moves the column without adding text, so
// it belongs after a line's last character.
Marked ParseMarked(std::string_view marked)
{
    Marked m;
    // The first line exists before any character is read, so lines.back() is valid and empty input
    // gives one empty line.
    m.lines.emplace_back();
    int line = 1;
    int column = 1;
    for (const char c : marked) {
        switch (c) {
        case '\n':
            m.lines.emplace_back();
            ++line;
            column = 1;
            break;
        case '|':
            m.caret = {column, line};
            break;
        case '^':
            m.anchor = TBufferCoord{column, line};
            break;
        case '>':
            m.movingEnd = TBufferCoord{column, line};
            break;
        case '~':
            ++column;
            break;
        default:
            m.lines.back() += c;
            ++column;
        }
    }
    return m;
}

void Load(TSynEdit& editor, std::string_view marked)
{
    const Marked m = ParseMarked(marked);
    std::string text;
    for (const auto& line : m.lines)
        text += line + "\n";
    editor.SetText(text);
    if (m.anchor) {
        editor.SetBlockBegin(*m.anchor);
        editor.SetBlockEnd(m.movingEnd.value_or(m.caret));
    } else {
        editor.SetBlockBegin(m.caret);
    }
    // The caret goes last, so it ends at its mark whatever the block calls did to it.
    editor.SetCaretXY(m.caret);
}

namespace {

std::string renderLines(const std::vector<std::string>& lines, TBufferCoord caret,
                        std::optional<TBufferCoord> anchor, std::optional<TBufferCoord> moving)
{
    struct Mark
    {
        TBufferCoord pos;
        char c;
    };
    std::vector<Mark> marks;
    if (anchor)
        marks.push_back({*anchor, '^'});
    // A moving end at the caret is left out, which gives a plain selection one spelling: "^ab|",
    // not "^ab>|".
    if (moving && *moving != caret)
        marks.push_back({*moving, '>'});
    marks.push_back({caret, '|'});

    std::string out;
    const int count = static_cast<int>(lines.size());
    for (int line = 1; line <= std::max(count, 1); ++line) {
        const std::string text = line <= count ? lines[static_cast<std::size_t>(line - 1)] : "";
        // A mark beyond the text widens the line: "ab" with the caret at column 5 gets width 4 and
        // comes out as "ab~~|". The column loop runs one further, for a mark after the last
        // character.
        int width = static_cast<int>(text.size());
        for (const Mark& mk : marks)
            if (mk.pos.Line == line)
                width = std::max(width, mk.pos.Char - 1);
        for (int col = 1; col <= width + 1; ++col) {
            for (const Mark& mk : marks)
                if (mk.pos == TBufferCoord{col, line})
                    out += mk.c;
            if (col <= width)
                out += col <= static_cast<int>(text.size())
                           ? text[static_cast<std::size_t>(col - 1)]
                           : '~';
        }
        if (line < std::max(count, 1))
            out += '\n';
    }
    return out;
}

} // namespace

std::string Render(const TSynEdit& editor)
{
    std::vector<std::string> lines;
    for (int i = 0; i < editor.Lines().Count(); ++i)
        lines.emplace_back(editor.Lines()[i]);
    std::optional<TBufferCoord> anchor;
    std::optional<TBufferCoord> moving;
    if (editor.SelAvail()) {
        anchor = editor.SelAnchor();
        moving = editor.SelMovingEnd();
    }
    return renderLines(lines, editor.CaretXY(), anchor, moving);
}

// Parsing and rendering again drops what carries no meaning, such as a '>' at the caret or a '~'
// with no mark after it.
std::string Canonical(std::string_view marked)
{
    const Marked m = ParseMarked(marked);
    return renderLines(m.lines, m.caret, m.anchor,
                       m.anchor ? m.movingEnd.value_or(m.caret) : m.movingEnd);
}

// Inverts ShortCutToText by trying codes 1 to 255 with each of the eight modifier sets. The name
// must match its spelling exactly, and the lowest code wins.
void ParseKey(std::string_view name, std::uint16_t& key, TShiftState& shift)
{
    for (unsigned code = 1; code < 256; ++code) {
        for (unsigned mods = 0; mods < 8; ++mods) {
            const auto s = static_cast<TShiftState>(mods);
            if (ShortCutToText(ShortCut(static_cast<std::uint16_t>(code), s)) == name) {
                key = static_cast<std::uint16_t>(code);
                shift = s;
                return;
            }
        }
    }
    throw std::invalid_argument("unknown key " + std::string(name));
}

void Press(TSynEdit& editor, std::string_view script)
{
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '{') {
            const std::size_t close = script.find('}', i);
            if (close == std::string_view::npos)
                throw std::invalid_argument("unclosed key in script");
            std::uint16_t key = 0;
            TShiftState shift = TShiftState::None;
            ParseKey(script.substr(i + 1, close - i - 1), key, shift);
            editor.KeyDown(key, shift);
            // Continues after the closing brace, since the loop's own increment steps over it.
            i = close;
        } else {
            editor.KeyPress(script[i]);
        }
    }
}

} // namespace syn::test

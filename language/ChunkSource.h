// Internal: cuts a text into chunks while it is lexed, and hands each chunk's tokens to its
// checker one at a time. A function chunk holds the blank and comment lines above its header (so
// its `//#` lines travel with it), the header and the body up to the line of its `endfunction`,
// or up to the next header when that is missing; everything between functions forms
// declaration chunks. The checker never sees comments or blank lines: they mean nothing to the
// grammar beyond the line ends of the lines around them.
#pragma once

#include "Chunk.h"
#include "Lexer.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jass::detail {

class ChunkSource
{
public:
    // `text` starts at a line start. With `emptyChunk`, a text with nothing in it still gives
    // one (empty) chunk. Offsets and lines are relative to each chunk's start, or with
    // `fromTextStart` to the text's start (for chunks that share one set of tables).
    ChunkSource(std::string_view text, bool emptyChunk, bool fromTextStart = false);

    // Starts the next chunk; false when the text is used up.
    bool begin();
    ChunkResult::Kind kind() const { return m_kind; }
    // Writes the chunk's next token into `t`, its offset and line relative to the chunk; End at
    // the chunk's end, and from then on.
    void next(Token& t)
    {
        // Inside a line, most tokens come straight from the lexer.
        if (m_queueSize == 0 && m_lineKnown && !m_ended) {
            m_lexer.next(t);
            if (t.kind > Tok::Annotation) {
                t.offset -= m_base;
                t.line -= m_baseLine;
                return;
            }
            if (handle(t))
                return;
        }
        nextSlow(t);
    }

    // The text that token offsets count in: from the chunk's start (or the text's) to the end
    // of the text.
    std::string_view rest() const { return m_text.substr(base()); }
    // Moves to the chunk's end without making tokens of lines that cannot end it, for a body
    // nobody reads (the lexer reports nothing on those lines). Called at a line start.
    void skipToEnd();
    // The chunk's own extent, once next() has given End.
    std::string_view chunkText() const { return m_text.substr(m_start, m_end - m_start); }
    std::uint32_t start() const { return m_start; }
    std::uint32_t end() const { return m_end; }
    std::uint32_t lineBreaks() const { return m_endLine - m_startLine; }
    bool closed() const { return m_closed; }
    // The `//#` lines directly above a function chunk's header, in order (chunk-relative).
    const std::vector<Token>& annotations() const { return m_annotations; }
    // The first construct of an extended dialect in the chunk: its line (chunk-relative), or -1.
    std::int64_t dialectLine() const
    {
        return m_dialect.line < 0 ? -1 : m_dialect.line - static_cast<std::int64_t>(baseLine());
    }
    const std::string& dialectWhat() const { return m_dialect.what; }
    // Hands the lexer's findings inside the chunk (chunk-relative) to `take`, once next() has
    // given End.
    template <typename Take> void takeLexDiags(Take&& take)
    {
        for (; m_diagPos < m_diags.size() && m_diags[m_diagPos].offset < m_end; ++m_diagPos) {
            LexDiag d = m_diags[m_diagPos];
            d.offset -= base();
            d.line -= baseLine();
            take(d);
        }
        if (m_diagPos > 4096 && m_diagPos * 2 > m_diags.size()) {
            m_diags.erase(m_diags.begin(),
                          m_diags.begin() + static_cast<std::ptrdiff_t>(m_diagPos));
            m_diagPos = 0;
        }
    }

private:
    enum class State : std::uint8_t
    {
        Between, // after an endfunction: blank lines belong to the next chunk
        InDecl,
        InFunction
    };
    struct Mark
    {
        std::int64_t line = -1; // absolute
        std::string what;
    };
    // The first tokens of the line that starts at the lexer's position, and what they make it.
    void classify();
    // What a line classified inside the chunk does to it: a blank line is passed over, a header
    // ends the chunk before it, an endfunction line ends it after itself.
    void admitLine();
    // Moves the line's dialect construct, if any, into `into` unless that holds one already.
    void note(Mark& into);
    Token pop();
    std::uint32_t base() const { return m_base; }
    std::uint32_t baseLine() const { return m_baseLine; }
    Token relative(Token t) const
    {
        t.offset -= m_base;
        t.line -= m_baseLine;
        return t;
    }
    // A line end, a comment or the text's end, just lexed into `t`: true when `t` is the token
    // to give (made relative), false when the next one must be found.
    bool handle(Token& t);
    void nextSlow(Token& t);
    void endChunk(std::uint32_t offset, std::uint32_t line, bool closed);
    void endAtTextEnd(const Token& end, bool closed);

    std::string_view m_text;
    std::vector<LexDiag> m_diags;
    Lexer m_lexer;
    std::size_t m_diagPos = 0;
    bool m_emptyChunk;
    bool m_fromTextStart;
    bool m_done = false;
    std::uint32_t m_chunks = 0; // begun so far

    // The line being read: its first tokens, queued.
    std::array<Token, 4> m_queue{};
    std::uint32_t m_queueHead = 0;
    std::uint32_t m_queueSize = 0;
    bool m_lineKnown = false; // the current line has been classified
    std::uint32_t m_lineOffset = 0;
    std::uint32_t m_lineNumber = 0;
    bool m_lineBlank = false;
    bool m_lineHeader = false;
    bool m_lineEndfunction = false;
    bool m_lineAnnotation = false;

    State m_state = State::Between;
    ChunkResult::Kind m_kind = ChunkResult::Kind::Declarations;
    bool m_ended = false;
    bool m_endAfterLine = false;
    bool m_closed = false;
    Token m_endToken{};
    std::uint32_t m_start = 0;
    std::uint32_t m_startLine = 0;
    std::uint32_t m_base = 0; // what offsets and lines are counted from
    std::uint32_t m_baseLine = 0;
    std::uint32_t m_end = 0;
    std::uint32_t m_endLine = 0;
    // Blank lines in a declarations chunk that go with the function header after them, if one
    // comes.
    bool m_pending = false;
    std::uint32_t m_pendingOffset = 0;
    std::uint32_t m_pendingLine = 0;
    // Consecutive `//#` lines so far (absolute), and those above this chunk's header.
    std::vector<Token> m_annotationRun;
    std::vector<Token> m_annotations;
    // The line's dialect construct; the chunk's first, the first among the pending blank lines,
    // and the one those take along into the next chunk.
    Mark m_lineDialect;
    Mark m_dialect;
    Mark m_pendingDialect;
    Mark m_nextDialect;
};

} // namespace jass::detail

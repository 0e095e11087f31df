// The chunker: classifies each line by its first tokens as it is lexed, and ends a chunk where
// a function header, an endfunction line or the end of the text says.
#include "ChunkSource.h"

#include "JassLexicon.h"

#include <algorithm>

namespace jass::detail {

namespace {

using namespace std::string_view_literals;

// Line-start words that no plain-JASS line begins with: an opener followed by a name, or a
// closer alone on its line.
constexpr std::array<std::string_view, 13> kDialectWords = {
    "library"sv,      "library_once"sv, "endlibrary"sv, "scope"sv,     "endscope"sv,
    "struct"sv,       "endstruct"sv,    "method"sv,     "endmethod"sv, "interface"sv,
    "endinterface"sv, "module"sv,       "endmodule"sv,
};

// The words after `//!` that a preprocessor reads as a directive; other `//!` lines are comments.
constexpr std::array<std::string_view, 21> kDirectives = {
    "novjass"sv,          "endnovjass"sv,     "zinc"sv,         "endzinc"sv,      "import"sv,
    "textmacro"sv,        "textmacro_once"sv, "endtextmacro"sv, "runtextmacro"sv, "inject"sv,
    "endinject"sv,        "dovjassinit"sv,    "loaddata"sv,     "external"sv,     "externalblock"sv,
    "endexternalblock"sv, "library"sv,        "library_once"sv, "scope"sv,        "endlibrary"sv,
    "endscope"sv,
};

// The directive a `//!` comment names, or empty.
std::string_view Directive(std::string_view comment)
{
    if (comment.substr(0, 3) != "//!")
        return {};
    // Spaces and tabs between the marker and the word are optional, and the whole identifier must
    // match: `//!import` and `//!  import "a"` both give import, while `//! imports` gives
    // nothing.
    std::size_t at = 3;
    while (at < comment.size() && (comment[at] == ' ' || comment[at] == '\t'))
        ++at;
    std::size_t end = at;
    while (end < comment.size() &&
           (lexicon::Is(static_cast<unsigned char>(comment[end]), lexicon::kIdentContinue)))
        ++end;
    const std::string_view word = comment.substr(at, end - at);
    if (std::find(kDirectives.begin(), kDirectives.end(), word) == kDirectives.end())
        return {};
    return word;
}

} // namespace

// With `emptyChunk`, an empty text still yields one Declarations chunk instead of none. With
// `fromTextStart`, the base stays 0 for each chunk, so token offsets and lines count from the
// start of the text rather than from the chunk.
ChunkSource::ChunkSource(std::string_view text, bool emptyChunk, bool fromTextStart)
    : m_text(text), m_lexer(text, m_diags), m_emptyChunk(emptyChunk), m_fromTextStart(fromTextStart)
{
}

// Reads just enough of the next line to know what it is: up to two significant tokens, or up to
// its end. The tokens read stay in the queue, from which pop() hands them out again, so nothing is
// lexed twice. Must be called at the start of a line with the queue used up, because it resets the
// queue.
void ChunkSource::classify()
{
    m_queueHead = 0;
    m_queueSize = 0;
    m_lineOffset = m_lexer.position();
    m_lineNumber = m_lexer.line();
    // Newline stands for "no such token", so a line with one significant token has `second ==
    // Tok::Newline` even when the text ends right after it.
    Tok first = Tok::Newline;
    Tok second = Tok::Newline;
    int significant = 0;
    for (;;) {
        const Token t = m_lexer.next();
        m_queue[m_queueSize++] = t;
        if (t.kind == Tok::Newline || t.kind == Tok::End)
            break;
        if (t.kind == Tok::Comment || t.kind == Tok::Annotation)
            continue;
        (significant == 0 ? first : second) = t.kind;
        if (++significant == 2)
            break;
    }
    m_lineKnown = true;
    // A line holding only comments or annotations counts as blank too.
    m_lineBlank = significant == 0;
    m_lineHeader = first == Tok::Function || (first == Tok::Constant && second == Tok::Function);
    m_lineEndfunction = first == Tok::Endfunction;
    const Token& lead = m_queue[0];
    // Only an annotation alone on a line that ends in a newline counts; one that ends the text has
    // no header below it to apply to.
    m_lineAnnotation =
        lead.kind == Tok::Annotation && m_queueSize == 2 && m_queue[1].kind == Tok::Newline;
    m_lineDialect = {};
    if (lead.kind == Tok::Comment && m_state != State::InFunction) {
        // A directive counts outside functions only: inside one it is a comment.
        const std::string_view word = Directive(m_text.substr(lead.offset, lead.length));
        if (!word.empty())
            m_lineDialect = {lead.line, "a '//! " + std::string(word) + "' directive"};
    } else if (lead.kind == Tok::Name) {
        const std::string_view n = m_text.substr(lead.offset, lead.length);
        // The `end` prefix tells closers from openers: `scope Foo` and a lone `endscope` are
        // marked, but `scope` followed by anything other than a name is not.
        const bool opener = n.substr(0, 3) != "end";
        if (std::find(kDialectWords.begin(), kDialectWords.end(), n) != kDialectWords.end() &&
            (opener ? second == Tok::Name : second == Tok::Newline))
            m_lineDialect = {lead.line, "'" + std::string(n) + "'"};
    }
}

// The first mark wins: a chunk that already has one keeps it and the line's own is dropped. The
// line's mark is cleared either way, so it cannot be noted twice.
void ChunkSource::note(Mark& into)
{
    if (m_lineDialect.line >= 0 && into.line < 0)
        into = std::move(m_lineDialect);
    m_lineDialect = {};
}

Token ChunkSource::pop()
{
    if (m_queueSize > 0) {
        --m_queueSize;
        return m_queue[m_queueHead++];
    }
    return m_lexer.next();
}

// Takes absolute positions. `m_end` and `m_endLine` become the start of the next chunk, while the
// End token is made relative to this one: a chunk based at 22 that ends at 60 gets an End token at
// offset 38.
void ChunkSource::endChunk(std::uint32_t offset, std::uint32_t line, bool closed)
{
    m_end = offset;
    m_endLine = line;
    m_closed = closed;
    m_ended = true;
    m_endToken = Token{};
    m_endToken.offset = offset - base();
    m_endToken.line = line - baseLine();
    m_endToken.column = 1;
    m_endToken.kind = Tok::End;
}

void ChunkSource::endAtTextEnd(const Token& end, bool closed)
{
    endChunk(static_cast<std::uint32_t>(m_text.size()), m_lexer.line(), closed);
    // Replaces the End token that endChunk made up with the lexer's real one, which keeps its own
    // column.
    m_endToken = relative(end);
    m_done = true;
}

bool ChunkSource::begin()
{
    if (m_done)
        return false;
    const bool first = m_chunks == 0;
    // Chunks adjoin without gaps, so the previous chunk must have been read or skipped to its end
    // before this call; until then `m_end` is not its end.
    m_start = m_end;
    m_startLine = m_endLine;
    m_base = m_fromTextStart ? 0 : m_start;
    m_baseLine = m_fromTextStart ? 0 : m_startLine;
    m_ended = false;
    m_endAfterLine = false;
    m_closed = false;
    m_pending = false;
    m_dialect = std::move(m_nextDialect);
    m_nextDialect = {};
    m_pendingDialect = {};
    m_annotations.clear();
    ++m_chunks;
    // A line is already known here when a header ended the previous chunk: its tokens still wait
    // in the queue and must not be classified again.
    if (!m_lineKnown) {
        // After an endfunction (or at the start): blank lines belong to whatever comes next.
        m_state = State::Between;
        for (;;) {
            classify();
            if (!m_lineBlank)
                break;
            // Annotations reach a header only as an unbroken run of lines directly above it; an
            // empty line or a plain comment in between drops them.
            if (m_lineAnnotation)
                m_annotationRun.push_back(m_queue[0]);
            else
                m_annotationRun.clear();
            note(m_dialect);
            const bool atEnd = m_queue[m_queueSize - 1].kind == Tok::End;
            if (atEnd) {
                // Nothing is left after the last chunk. Blank lines left over do not come here:
                // they form a last Declarations chunk of their own.
                if (m_start == m_text.size() && !(m_emptyChunk && first)) {
                    m_done = true;
                    return false;
                }
                m_kind = ChunkResult::Kind::Declarations;
                endAtTextEnd(m_queue[m_queueSize - 1], false);
                m_queueSize = 0;
                m_lineKnown = false;
                return true;
            }
            m_queueSize = 0;
            m_lineKnown = false;
        }
    }
    if (m_lineHeader) {
        m_kind = ChunkResult::Kind::Function;
        m_state = State::InFunction;
        // The run is kept with absolute positions, since its lines may be read while the previous
        // chunk is still open; only now is the base they are relative to settled.
        for (const Token& a : m_annotationRun)
            m_annotations.push_back(relative(a));
    } else {
        m_kind = ChunkResult::Kind::Declarations;
        m_state = State::InDecl;
        note(m_dialect);
    }
    m_annotationRun.clear();
    return true;
}

// Decides what a freshly classified line does to the open chunk: a blank line is dropped, a header
// ends the chunk, and any other line joins it. The first line of a chunk does not pass here, as
// begin() has classified it already; otherwise a header would end the very chunk it opens.
void ChunkSource::admitLine()
{
    const bool atEnd = m_queue[m_queueSize - 1].kind == Tok::End;
    if (m_lineBlank) {
        if (m_lineAnnotation)
            m_annotationRun.push_back(m_queue[0]);
        else
            m_annotationRun.clear();
        if (m_state == State::InDecl) {
            // Blank lines here go with a header that may follow them.
            if (!m_pending) {
                // Only the first blank line of a run sets the split point. After a 22-byte first
                // line, an empty line and then a header, the declarations end at 22 and the
                // function's chunk starts there, not at the header.
                m_pending = true;
                m_pendingOffset = m_lineOffset;
                m_pendingLine = m_lineNumber;
            }
            // Held apart until the next significant line shows which chunk these blank lines
            // belong to.
            note(m_pendingDialect);
        }
        if (atEnd) {
            // The rest of the text is blank: it ends this chunk.
            if (m_dialect.line < 0)
                m_dialect = std::move(m_pendingDialect);
            m_pendingDialect = {};
            endAtTextEnd(m_queue[m_queueSize - 1], false);
        }
        m_queueSize = 0;
        m_lineKnown = false;
        return;
    }
    if (m_lineHeader) {
        // A header starts the next chunk: in a declarations chunk with the blank lines above
        // it; in a function that its endfunction did not close, right here.
        if (m_state == State::InDecl && m_pending) {
            endChunk(m_pendingOffset, m_pendingLine, false);
            m_nextDialect = std::move(m_pendingDialect);
        } else {
            // The line stays known and queued, so begin() picks it up as the first line of the
            // next chunk.
            endChunk(m_lineOffset, m_lineNumber, false);
            // The lines above stay with the unclosed function, so their annotations must not pass
            // to the new header.
            if (m_state == State::InFunction)
                m_annotationRun.clear();
        }
        m_pendingDialect = {};
        return;
    }
    m_annotationRun.clear();
    if (m_pending) {
        m_pending = false;
        if (m_dialect.line < 0)
            m_dialect = std::move(m_pendingDialect);
        m_pendingDialect = {};
    }
    note(m_dialect);
    // The chunk ends only after this line's newline, so that whatever follows endfunction on the
    // line is still handed out and checked with the function.
    if (m_state == State::InFunction && m_lineEndfunction)
        m_endAfterLine = true;
}

void ChunkSource::skipToEnd()
{
    Token t;
    while (!m_ended) {
        // Lines can be passed over only from their start; a line already begun or classified is
        // finished token by token through next().
        if (!m_lineKnown && m_queueSize == 0) {
            // Only a header, an endfunction or a line of the extended dialect changes anything
            // here: those lines are read in full, the others passed over.
            const std::string_view word = m_lexer.peekFirstWord();
            const bool matters =
                word.empty() ? !m_lexer.peekLineHoldsNoToken()
                             : word == "function" || word == "constant" || word == "endfunction" ||
                                   std::find(kDialectWords.begin(), kDialectWords.end(), word) !=
                                       kDialectWords.end();
            if (!matters && m_lexer.skipRestOfLine())
                continue;
        }
        next(t);
    }
}

// Turns a raw token into the one the caller gets, and returns false for those the caller never
// sees. Ends the chunk when the token is the text's end or the newline of an endfunction line.
bool ChunkSource::handle(Token& t)
{
    switch (t.kind) {
    case Tok::Comment:
    case Tok::Annotation:
        return false;
    case Tok::End:
        // An endfunction on the last line closes its function even without a newline after it.
        endAtTextEnd(t, m_endAfterLine);
        t = m_endToken;
        return true;
    case Tok::Newline:
        // Makes nextSlow() classify the next line before any of its tokens goes out.
        m_lineKnown = false;
        if (m_endAfterLine) {
            const Token r = relative(t);
            // The newline belongs to the function's chunk and is still returned; the End token
            // follows on the next call.
            endChunk(t.end(), m_lexer.line(), true);
            m_state = State::Between;
            t = r;
            return true;
        }
        t = relative(t);
        return true;
    default:
        t = relative(t);
        return true;
    }
}

void ChunkSource::nextSlow(Token& t)
{
    for (;;) {
        // Checked on each round because admitLine() may have just ended the chunk. Once ended, the
        // same End token is returned on every call until begin() opens the next chunk.
        if (m_ended) {
            t = m_endToken;
            return;
        }
        if (!m_lineKnown) {
            classify();
            admitLine();
            continue;
        }
        t = pop();
        if (handle(t))
            return;
    }
}

} // namespace jass::detail

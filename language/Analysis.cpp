// Navigation over a checked file: outline, symbol at a position, references, call context,
// visible names and rename plans, all read from the checker's own symbol index.
#include "Analysis.h"

#include "Environment.h"
#include "JassLexicon.h"

#include <algorithm>
#include <utility>

namespace jass {

using detail::ChunkResult;
using detail::GlobalEntry;
using detail::kLocalBit;
using detail::Ref;
using detail::RefReader;
using detail::SymbolRecord;
using detail::SymKind;

// The switch has no default, so a value outside the six enumerators, which a cast could produce,
// falls through to the neutral "symbol". Other methods here get their SymbolKind by casting a
// SymKind, so these names come out right only while both enumerations keep the same order.
std::string_view SymbolKindName(SymbolKind kind)
{
    switch (kind) {
    case SymbolKind::Type:
        return "type";
    case SymbolKind::Global:
        return "global";
    case SymbolKind::Native:
        return "native";
    case SymbolKind::Function:
        return "function";
    case SymbolKind::Parameter:
        return "parameter";
    case SymbolKind::Local:
        return "local";
    }
    return "symbol";
}

// Global ids form one run: the environment's globals come first, then this file's. With 100
// environment globals, id 99 is the environment's last and id 103 is this file's global number 3.
// There is no range check, so the id must come from a reference, a type or a name lookup of this
// same analysis.
GlobalEntry Analysis::entry(std::uint32_t id) const
{
    const auto envCount = static_cast<std::uint32_t>(m_env->m_globals.size());
    if (id < envCount)
        return m_env->m_globals[id];
    // In whole-file mode there is no entry table to index, so the entry is put together on the
    // spot from the chunk's own list of global records. That is why the method returns by value.
    if (m_wholeFile)
        return {m_wholeFile, m_wholeFile->globalRecord(id - envCount), detail::kOpenFile};
    return m_fileGlobals[id - envCount];
}

// Returns a global id, or -1 if neither table has the name. The result is 64 bits wide so that -1
// stays apart from a 32-bit id.
std::int64_t Analysis::lookupGlobal(std::string_view name) const
{
    if (const std::int64_t id = m_env->m_names.find(name); id >= 0)
        return id;
    // The file's name table may be null, in which case the environment's names alone decide.
    return m_names ? m_names->find(name) : -1;
}

// Walks a chunk's text line by line; breaks count as the editor and the lexer count them.
class LineWalker
{
public:
    explicit LineWalker(std::string_view text) : m_text(text) {}
    // Moves to `offset` (never backwards) and returns its 0-based line.
    std::uint32_t advanceTo(std::size_t offset)
    {
        const auto* data = reinterpret_cast<const unsigned char*>(m_text.data());
        // An offset past the text is held to its end, so the scan cannot read beyond the buffer.
        const std::size_t end = std::min(offset, m_text.size());
        while (m_at < end) {
            const unsigned char c = data[m_at];
            if (c != '\n' && c != '\r') {
                ++m_at;
                continue;
            }
            m_at += LineBreakLength(m_text, m_at);
            if (m_at <= offset) {
                ++m_line;
                m_start = m_at;
            }
        }
        return m_line;
    }
    std::size_t lineStart() const { return m_start; }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_start = 0;
    std::uint32_t m_line = 0;
};

// The 0-based line and the offset of its start, for an offset in a chunk's text.
static std::pair<std::uint32_t, std::uint32_t> LineOf(std::string_view text, std::uint32_t offset)
{
    // A fresh walker scans from the start of the text, so the cost grows with the offset. The
    // loops over references keep one walker instead.
    LineWalker w(text);
    const std::uint32_t line = w.advanceTo(offset);
    return {line, static_cast<std::uint32_t>(w.lineStart())};
}

// The offset where a 0-based line of a chunk's text starts, or -1 past its end.
static std::int64_t LineStart(std::string_view text, std::uint32_t line)
{
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    for (std::uint32_t l = 0; l < line; ++l) {
        while (i < text.size() && data[i] != '\n' && data[i] != '\r')
            ++i;
        if (i >= text.size())
            return -1;
        i += LineBreakLength(text, i);
    }
    return static_cast<std::int64_t>(i);
}

// A TypeId from kFirstDeclared up is a global id shifted by that amount, so subtracting it gives
// the declaring entry. Smaller values are built-in types.
std::string Analysis::typeName(detail::TypeId type) const
{
    if (type >= detail::kFirstDeclared)
        return std::string(entry(type - detail::kFirstDeclared).name());
    return std::string(detail::BuiltinTypeName(type));
}

// Builds the one-line form of a declaration from its record. The record index belongs to the given
// chunk, while type names are resolved through the global ids and may come from elsewhere.
std::string Analysis::signature(const ChunkResult& chunk, std::uint32_t record) const
{
    const SymbolRecord r = chunk.symbol(record);
    const std::string name(chunk.name(r));
    const std::string constant = r.has(SymbolRecord::kConstant) ? "constant " : "";
    const std::string array = r.has(SymbolRecord::kArray) ? "array " : "";
    switch (r.kind) {
    case SymKind::Type:
        return "type " + name + " extends " + typeName(r.type);
    case SymKind::Global:
        return constant + typeName(r.type) + " " + array + name;
    case SymKind::Parameter:
        return typeName(r.type) + " " + name;
    case SymKind::Local:
        return "local " + typeName(r.type) + " " + array + name;
    case SymKind::Native:
    case SymKind::Function: {
        std::string s =
            constant + (r.kind == SymKind::Native ? "native " : "function ") + name + " takes ";
        if (r.paramCount == 0)
            s += "nothing";
        // The parameters are consecutive records starting at the function's aux, so a function
        // with aux 7 and two parameters reads records 7 and 8. The recursion goes one level deep,
        // because a parameter's own case calls nothing but typeName.
        for (std::uint32_t p = 0; p < r.paramCount; ++p) {
            if (p > 0)
                s += ", ";
            s += signature(chunk, r.aux + p);
        }
        return s + " returns " + (r.type == detail::kNothing ? "nothing" : typeName(r.type));
    }
    }
    return name;
}

Span Analysis::spanOf(std::size_t chunkIndex, std::uint32_t offset, std::uint32_t length) const
{
    const Placed& p = m_chunks[chunkIndex];
    const auto [line, start] = LineOf(p.chunk->text(), offset);
    return {p.firstLine + line + 1, offset - start + 1, length};
}

// Maps a 1-based editor position to a chunk and an offset in it, the first step of the position
// queries. Line or column 0 is refused, since the subtractions below would wrap around.
std::optional<Analysis::Hit> Analysis::locate(Position at) const
{
    if (m_chunks.empty() || at.line == 0 || at.column == 0)
        return std::nullopt;
    const std::uint32_t line = at.line - 1;
    auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), line,
                               [](std::uint32_t l, const Placed& p) { return l < p.firstLine; });
    if (it == m_chunks.begin())
        return std::nullopt;
    --it;
    // A chunk ending at the end of the text without a line break may be followed by no other.
    while (it != m_chunks.begin() && it->chunk->text().empty())
        --it;
    const std::string_view text = it->chunk->text();
    const std::int64_t start = LineStart(text, line - it->firstLine);
    if (start < 0)
        return std::nullopt;
    // The sum is made in 64 bits and compared with the text size before it is narrowed, so a huge
    // column cannot wrap round to a small offset.
    const std::uint64_t offset = static_cast<std::uint64_t>(start) + at.column - 1;
    // An offset equal to the size is accepted, because a cursor may stand just after the last
    // byte.
    if (offset > text.size())
        return std::nullopt;
    return Hit{static_cast<std::size_t>(it - m_chunks.begin()), static_cast<std::uint32_t>(offset)};
}

// A symbol number with kLocalBit set holds a record index in the given chunk, and without it a
// global id. The length is read from the declaration because a use of the name has the same
// spelling.
std::uint32_t Analysis::nameLength(const ChunkResult& c, std::uint32_t symbol) const
{
    return (symbol & kLocalBit) ? c.symbol(symbol & ~kLocalBit).nameLength
                                : entry(symbol).rec().nameLength;
}

// Finds the reference whose name covers the position. The two outputs are written only when the
// result is true.
bool Analysis::refAt(Position at, std::size_t* chunkIndex, Ref* found) const
{
    const auto hit = locate(at);
    if (!hit)
        return false;
    const ChunkResult& c = *m_chunks[hit->chunk].chunk;
    RefReader reader = c.refs();
    Ref r;
    while (reader.next(r)) {
        // References come in text order, so the first one beyond the position ends the search.
        if (r.offset > hit->offset)
            break;
        // The end of a name is exclusive: a name of length 3 at offset 10 covers 10, 11 and 12,
        // and a cursor at 13 is outside it.
        if (hit->offset < r.offset + nameLength(c, r.symbol)) {
            *chunkIndex = hit->chunk;
            *found = r;
            return true;
        }
    }
    return false;
}

// Gathers what the editor shows about a symbol from its declaration. The chunk index matters only
// for a local symbol, whose number has no meaning outside its own chunk; for a global the entry
// names the chunk.
SymbolInfo Analysis::describe(std::uint32_t symbol, std::size_t chunkIndex) const
{
    const ChunkResult* chunk = nullptr;
    std::uint32_t record = 0;
    SymbolInfo info;
    std::uint32_t firstLine = 0;
    if (symbol & kLocalBit) {
        chunk = m_chunks[chunkIndex].chunk.get();
        record = symbol & ~kLocalBit;
        info.file = m_fileName;
        firstLine = m_chunks[chunkIndex].firstLine;
    } else {
        // entry returns a temporary, and binding it to a const reference keeps it alive to the end
        // of this block. The chunk pointer and record index are copied out for use after it.
        const GlobalEntry& e = entry(symbol);
        chunk = e.chunk;
        record = e.record;
        info.inApi = e.file != detail::kOpenFile;
        info.file = info.inApi ? m_env->m_files[e.file] : m_fileName;
        // An API declaration takes its first line from the environment and one of this file from
        // the placed chunks, because a chunk's text knows only offsets from its own start.
        firstLine = info.inApi ? m_env->chunkFirstLine(chunk) : chunkFirstLine(chunk);
    }
    const SymbolRecord r = chunk->symbol(record);
    info.name = std::string(chunk->name(r));
    // This cast needs SymKind and SymbolKind to list their kinds in the same order.
    info.kind = static_cast<SymbolKind>(r.kind);
    const auto [line, start] = LineOf(chunk->text(), r.nameOffset);
    info.line = firstLine + line + 1;
    info.column = r.nameOffset - start + 1;
    info.length = r.nameLength;
    info.signature = signature(*chunk, record);
    info.isConstant = r.has(SymbolRecord::kConstant);
    info.isArray = r.has(SymbolRecord::kArray);
    if (r.kind == SymKind::Function || r.kind == SymKind::Native) {
        info.type = r.type == detail::kNothing ? "nothing" : typeName(r.type);
        for (std::uint32_t p = 0; p < r.paramCount; ++p) {
            const SymbolRecord pr = chunk->symbol(r.aux + p);
            info.parameters.push_back({typeName(pr.type), std::string(chunk->name(pr))});
        }
    } else {
        info.type = typeName(r.type);
    }
    return info;
}

// Searches the placed chunks by address. A chunk that is not among them gives 0, the first line of
// a file.
std::uint32_t Analysis::chunkFirstLine(const ChunkResult* chunk) const
{
    for (const Placed& p : m_chunks)
        if (p.chunk.get() == chunk)
            return p.firstLine;
    return 0;
}

// The order of the result follows from the chunk order and from the order of the global records in
// each chunk. Parameters and locals are no global records, so they do not appear.
std::vector<OutlineEntry> Analysis::outline() const
{
    std::vector<OutlineEntry> out;
    for (const Placed& p : m_chunks) {
        const ChunkResult& c = *p.chunk;
        for (std::uint32_t g = 0; g < c.globalCount(); ++g) {
            const std::uint32_t rec = c.globalRecord(g);
            const SymbolRecord r = c.symbol(rec);
            const auto [line, start] = LineOf(c.text(), r.nameOffset);
            out.push_back({static_cast<SymbolKind>(r.kind), std::string(c.name(r)),
                           p.firstLine + line + 1, r.nameOffset - start + 1, signature(c, rec)});
        }
    }
    return out;
}

std::optional<SymbolInfo> Analysis::symbolAt(Position at) const
{
    std::size_t chunk = 0;
    Ref ref;
    if (!refAt(at, &chunk, &ref))
        return std::nullopt;
    return describe(ref.symbol, chunk);
}

// Spans of a symbol's references in one chunk, in text order, walking its lines once.
void Analysis::collect(std::size_t chunkIndex, std::uint32_t symbol, std::uint32_t length,
                       std::vector<Span>& out) const
{
    const Placed& p = m_chunks[chunkIndex];
    // One walker serves the whole chunk and cannot go back, so this relies on the references
    // coming in rising offsets. In return the text is scanned once, however many uses there are.
    LineWalker lines(p.chunk->text());
    RefReader reader = p.chunk->refs();
    Ref r;
    while (reader.next(r)) {
        if (r.symbol != symbol)
            continue;
        const std::uint32_t line = lines.advanceTo(r.offset);
        out.push_back({p.firstLine + line + 1,
                       static_cast<std::uint32_t>(r.offset - lines.lineStart() + 1), length});
    }
}

std::vector<Span> Analysis::references(Position at) const
{
    std::vector<Span> spans;
    std::size_t chunk = 0;
    Ref ref;
    if (!refAt(at, &chunk, &ref))
        return spans;
    const std::uint32_t length = nameLength(*m_chunks[chunk].chunk, ref.symbol);
    // A local's number is an index into its own chunk, so the same number in another chunk would
    // be a different symbol. The search must therefore stay in this chunk, whereas a global id is
    // the same throughout the file.
    if (ref.symbol & kLocalBit) {
        collect(chunk, ref.symbol, length, spans);
        return spans;
    }
    for (std::size_t i = 0; i < m_chunks.size(); ++i)
        collect(i, ref.symbol, length, spans);
    return spans;
}

// Reads the chunk's tokens again from its start up to the position and keeps a stack of the
// parentheses still open. The innermost one that follows a name is the call; its frame counts the
// commas. In "Foo(1, Bar(2), " the frame of Bar is popped at its closing parenthesis, which leaves
// Foo with argument index 2.
std::optional<CallContext> Analysis::callContext(Position at) const
{
    const auto hit = locate(at);
    if (!hit)
        return std::nullopt;
    const Placed& p = m_chunks[hit->chunk];
    struct Frame
    {
        std::optional<Token> name; // the called name, or none for a plain parenthesis
        std::uint32_t argument;
        std::uint32_t paren; // its offset
    };
    std::vector<Frame> frames;
    std::vector<LexDiag> diags;
    Lexer lexer(p.chunk->text(), diags);
    // The two tokens before the current one (comments left out).
    Token before1;
    Token before2;
    // A token that starts at the position itself is not read, so a cursor just before "(" is
    // outside the call and one just after it is inside.
    for (Token t = lexer.next(); t.kind != Tok::End && t.offset < hit->offset; t = lexer.next()) {
        // Comments must not shift the two remembered tokens, or a comment between a name and its
        // parenthesis would hide the call.
        if (t.kind == Tok::Comment || t.kind == Tok::Annotation)
            continue;
        // The lexer needs somewhere to put its diagnostics, but nobody reads them here, so the
        // list is emptied to keep it from growing.
        diags.clear();
        switch (t.kind) {
        case Tok::Newline:
            // An argument list does not run past its line, so parentheses left open on an earlier
            // line must not affect this one.
            frames.clear();
            break;
        case Tok::LParen: {
            std::optional<Token> name;
            // A name right after the function keyword is declared or referred to, not called, so
            // its parenthesis is treated as a plain one.
            if (before1.kind == Tok::Name && before2.kind != Tok::Function)
                name = before1;
            frames.push_back({name, 0, t.offset});
            break;
        }
        case Tok::RParen:
            // Half-typed code can hold a closing parenthesis with no partner, and popping an empty
            // vector is undefined behaviour.
            if (!frames.empty())
                frames.pop_back();
            break;
        case Tok::Comma:
            if (!frames.empty())
                ++frames.back().argument;
            break;
        default:
            break;
        }
        before2 = before1;
        before1 = t;
    }
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        // Plain parentheses are passed over on the way out: in "Foo(1, (2 + " the inner frame has
        // no name, and Foo answers with its own argument index 1.
        if (!it->name)
            continue;
        const Token& name = *it->name;
        RefReader reader = p.chunk->refs();
        Ref r;
        Ref x;
        bool found = false;
        // Looks for a reference that starts exactly where the called name does, and stops once the
        // references pass it. A name that did not resolve has no such reference, and then there is
        // no answer; the outer calls are not tried in its place.
        while (!found && reader.next(x) && x.offset <= name.offset) {
            found = x.offset == name.offset;
            r = x;
        }
        if (!found || (r.symbol & kLocalBit))
            return std::nullopt;
        const SymKind k = entry(r.symbol).rec().kind;
        if (k != SymKind::Function && k != SymKind::Native)
            return std::nullopt;
        CallContext cc;
        cc.callee = describe(r.symbol, hit->chunk);
        cc.argumentIndex = it->argument;
        const Span s = spanOf(hit->chunk, it->paren, 1);
        cc.openParen = {s.line, s.column};
        return cc;
    }
    return std::nullopt;
}

// Lists names from the nearest scope outwards: the function's own, then this file's, then the
// environment's. Nothing is merged, so a local that hides a global appears before it and both are
// in the list.
std::vector<VisibleName> Analysis::visibleNames(Position at) const
{
    std::vector<VisibleName> out;
    const auto hit = locate(at);
    // Without a valid position this is one past the last chunk, so the whole file's globals are
    // offered.
    const std::size_t upTo = hit ? hit->chunk : m_chunks.size();
    if (hit) {
        const ChunkResult& c = *m_chunks[hit->chunk].chunk;
        if (c.kind == ChunkResult::Kind::Function) {
            for (std::uint32_t i = 0; i < c.symbolCount(); ++i) {
                const SymbolRecord r = c.symbol(i);
                if ((r.kind == SymKind::Parameter || r.kind == SymKind::Local) &&
                    r.nameOffset < hit->offset)
                    out.push_back(
                        {std::string(c.name(r)), static_cast<SymbolKind>(r.kind), signature(c, i)});
            }
        }
    }
    for (std::size_t i = 0; i < m_chunks.size() && i <= upTo; ++i) {
        const ChunkResult& c = *m_chunks[i].chunk;
        for (std::uint32_t g = 0; g < c.globalCount(); ++g) {
            const std::uint32_t rec = c.globalRecord(g);
            const SymbolRecord r = c.symbol(rec);
            // In the chunk that holds the position, a name declared at or after it is not visible
            // yet. Earlier chunks need no such test.
            if (i == upTo && hit && r.nameOffset >= hit->offset)
                continue;
            // A repeated declaration has a record but no entry in the name table, so this test
            // keeps the same name from being offered twice.
            if (r.has(SymbolRecord::kInNameTable))
                out.push_back(
                    {std::string(c.name(r)), static_cast<SymbolKind>(r.kind), signature(c, rec)});
        }
    }
    for (const GlobalEntry& e : m_env->m_globals)
        if (e.rec().has(SymbolRecord::kInNameTable))
            out.push_back({std::string(e.name()), static_cast<SymbolKind>(e.rec().kind),
                           signature(*e.chunk, e.record)});
    return out;
}

// Runs its checks in order and returns the reason of the first that fails; ok stays false until
// the last has passed. The spans are gathered through collect, so they come in text order and
// include the declaration.
RenamePlan Analysis::planRename(Position at, std::string_view newName) const
{
    RenamePlan plan;
    std::size_t chunk = 0;
    Ref ref;
    if (!refAt(at, &chunk, &ref)) {
        plan.reason = "there is no declared name at this position";
        return plan;
    }
    const std::uint32_t symbol = ref.symbol;
    const SymbolInfo info = describe(symbol, chunk);
    const std::string quoted = "'" + std::string(newName) + "'";
    if (info.inApi) {
        plan.reason = "declared in " + info.file + "; API names cannot be renamed";
        return plan;
    }
    if (!lexicon::IsIdentifier(newName)) {
        plan.reason = quoted + " is not a valid name";
        return plan;
    }
    if (lexicon::IsKeyword(newName)) {
        plan.reason = quoted + " is a keyword";
        return plan;
    }
    if (lexicon::IsBuiltinType(newName)) {
        plan.reason = quoted + " is a built-in type name";
        return plan;
    }
    if (newName == info.name) {
        plan.reason = "the new name is the same as the old one";
        return plan;
    }
    if (symbol & kLocalBit) {
        const ChunkResult& c = *m_chunks[chunk].chunk;
        // For a parameter or local, aux holds the record index of the function that owns it, so
        // comparing it limits the clash test to names of the same function.
        const std::uint32_t owner = c.symbol(symbol & ~kLocalBit).aux;
        for (std::uint32_t i = 0; i < c.symbolCount(); ++i) {
            const SymbolRecord r = c.symbol(i);
            if ((r.kind == SymKind::Parameter || r.kind == SymKind::Local) && r.aux == owner &&
                c.name(r) == newName) {
                plan.reason = quoted + " is already a parameter or local of this function";
                return plan;
            }
        }
        // A global of the new name that this function reads would be hidden by the local.
        RefReader reader = c.refs();
        Ref r;
        while (reader.next(r)) {
            if (r.symbol & kLocalBit)
                continue;
            const GlobalEntry& e = entry(r.symbol);
            const SymKind k = e.rec().kind;
            // Only globals and types count as hidden by a local; functions and natives do not. The
            // variableLike test further down applies the same rule in the other direction.
            if ((k == SymKind::Global || k == SymKind::Type) && e.name() == newName) {
                plan.reason = "this function uses the " +
                              std::string(SymbolKindName(static_cast<SymbolKind>(k))) + " " +
                              quoted + ", which the renamed name would hide";
                return plan;
            }
        }
        collect(chunk, symbol, info.length, plan.spans);
        plan.ok = true;
        return plan;
    }
    // The new name must be free in the environment as well as in this file, because both share one
    // space of global names.
    if (const std::int64_t other = lookupGlobal(newName); other >= 0) {
        const GlobalEntry& e = entry(static_cast<std::uint32_t>(other));
        plan.reason = quoted + " is already declared as a " +
                      std::string(SymbolKindName(static_cast<SymbolKind>(e.rec().kind))) +
                      (e.file != detail::kOpenFile ? " in " + m_env->m_files[e.file] : "");
        return plan;
    }
    const bool variableLike = info.kind == SymbolKind::Global || info.kind == SymbolKind::Type;
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        // The count before and after collect tells whether this chunk uses the symbol. A local of
        // the new name in a chunk that does not use it hides nothing there.
        const std::size_t before = plan.spans.size();
        collect(i, symbol, info.length, plan.spans);
        if (plan.spans.size() == before || !variableLike)
            continue;
        // A parameter or local of the new name where the global is used would hide it.
        const ChunkResult& c = *m_chunks[i].chunk;
        for (std::uint32_t s = 0; s < c.symbolCount(); ++s) {
            const SymbolRecord r = c.symbol(s);
            if ((r.kind == SymKind::Parameter || r.kind == SymKind::Local) &&
                c.name(r) == newName) {
                // Spans from earlier chunks may already be in the plan, and a refused plan must
                // not carry edits.
                plan.spans.clear();
                // A function whose header has no valid name owns its locals all the same.
                const std::string owner =
                    r.aux < c.symbolCount() ? "the function " + std::string(c.name(c.symbol(r.aux)))
                                            : std::string("a function");
                plan.reason = owner + " has a " +
                              std::string(SymbolKindName(static_cast<SymbolKind>(r.kind))) + " " +
                              quoted + " where " + info.name + " is used; it would hide it";
                return plan;
            }
        }
    }
    plan.ok = true;
    return plan;
}

std::optional<SymbolInfo> Analysis::lookup(std::string_view name) const
{
    const std::int64_t id = lookupGlobal(name);
    if (id < 0)
        return std::nullopt;
    // The name tables hold globals alone, so the chunk index 0 is a filler that describe does not
    // read.
    return describe(static_cast<std::uint32_t>(id), 0);
}

std::vector<NameUse> Analysis::namesOnLines(std::uint32_t first, std::uint32_t last) const
{
    std::vector<NameUse> out;
    // Refusing first == 0 and last < first also leaves last at 1 or more, so neither first - 1 nor
    // last - 1 below can wrap.
    if (m_chunks.empty() || first == 0 || last < first)
        return out;
    // The chunk holding the first line, then on until a chunk starts after the last one.
    auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), first - 1,
                               [](std::uint32_t l, const Placed& p) { return l < p.firstLine; });
    if (it != m_chunks.begin())
        --it;
    for (; it != m_chunks.end() && it->firstLine <= last - 1; ++it) {
        const ChunkResult& c = *it->chunk;
        LineWalker lines(c.text());
        RefReader reader = c.refs();
        Ref r;
        while (reader.next(r)) {
            // The walker must be moved for references before the range too, since it keeps the
            // line count for the later ones.
            const std::uint32_t line = it->firstLine + lines.advanceTo(r.offset) + 1;
            if (line < first)
                continue;
            // This leaves only the current chunk; the outer loop's condition then decides whether
            // the next one still starts within the range.
            if (line > last)
                break;
            NameUse use;
            use.span = {line, static_cast<std::uint32_t>(r.offset - lines.lineStart() + 1),
                        nameLength(c, r.symbol)};
            if (r.symbol & kLocalBit) {
                use.kind = static_cast<SymbolKind>(c.symbol(r.symbol & ~kLocalBit).kind);
            } else {
                const GlobalEntry& e = entry(r.symbol);
                use.kind = static_cast<SymbolKind>(e.rec().kind);
                use.inApi = e.file != detail::kOpenFile;
                use.isConstant = e.rec().has(SymbolRecord::kConstant);
            }
            out.push_back(use);
        }
    }
    return out;
}

// Counts reserved capacity rather than used size, since that is what is held. The environment is
// shared and its size is not added.
std::size_t Analysis::memoryUsage() const
{
    std::size_t bytes = sizeof(*this) + m_chunks.capacity() * sizeof(Placed) +
                        m_fileGlobals.capacity() * sizeof(GlobalEntry);
    for (const Placed& p : m_chunks)
        bytes += p.chunk->memoryUsage();
    if (m_names)
        bytes += m_names->memoryUsage();
    for (const Diagnostic& d : m_diagnostics)
        bytes += sizeof(Diagnostic) + d.message.capacity() + d.file.capacity();
    return bytes;
}

} // namespace jass

// Navigation over a checked file: outline, symbol at a position, references, call context,
// visible names and rename plans, all read from the checker's own symbol index.
#include "Analysis.h"

#include "Environment.h"
#include "JassLexicon.h"

#include <algorithm>

namespace jass {

using detail::ChunkResult;
using detail::GlobalEntry;
using detail::kLocalBit;
using detail::Ref;
using detail::SymbolRecord;
using detail::SymKind;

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

const GlobalEntry& Analysis::entry(std::uint32_t id) const
{
    const auto envCount = static_cast<std::uint32_t>(m_env->m_globals.size());
    return id < envCount ? m_env->m_globals[id] : m_fileGlobals[id - envCount];
}

std::int64_t Analysis::lookupGlobal(std::string_view name) const
{
    if (auto it = m_env->m_names.find(name); it != m_env->m_names.end())
        return it->second;
    if (auto it = m_names->find(name); it != m_names->end())
        return it->second;
    return -1;
}

std::string Analysis::typeName(detail::TypeId type) const
{
    if (type >= detail::kFirstDeclared)
        return std::string(entry(type - detail::kFirstDeclared).name());
    return std::string(detail::BuiltinTypeName(type));
}

std::string Analysis::signature(const ChunkResult& chunk, std::uint32_t record) const
{
    const SymbolRecord& r = chunk.symbols[record];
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
        for (std::uint32_t p = 0; p < r.paramCount; ++p) {
            if (p > 0)
                s += ", ";
            s += signature(chunk, r.firstParam + p);
        }
        return s + " returns " + (r.type == detail::kNothing ? "nothing" : typeName(r.type));
    }
    }
    return name;
}

Span Analysis::spanOf(std::size_t chunkIndex, std::uint32_t offset, std::uint32_t length) const
{
    const Placed& p = m_chunks[chunkIndex];
    const auto& starts = p.chunk->lineStarts;
    auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    const auto line = static_cast<std::uint32_t>(it - starts.begin() - 1);
    return {p.firstLine + line + 1, offset - starts[line] + 1, length};
}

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
    const ChunkResult& c = *it->chunk;
    const std::uint32_t rel = line - it->firstLine;
    if (rel >= c.lineStarts.size())
        return std::nullopt;
    const std::uint32_t offset = c.lineStarts[rel] + at.column - 1;
    if (offset > c.text.size())
        return std::nullopt;
    return Hit{static_cast<std::size_t>(it - m_chunks.begin()), offset};
}

const Ref* Analysis::refAt(Position at, std::size_t* chunkIndex) const
{
    const auto hit = locate(at);
    if (!hit)
        return nullptr;
    const ChunkResult& c = *m_chunks[hit->chunk].chunk;
    auto it = std::upper_bound(c.refs.begin(), c.refs.end(), hit->offset,
                               [](std::uint32_t off, const Ref& r) { return off < r.offset; });
    if (it == c.refs.begin())
        return nullptr;
    --it;
    const std::uint32_t len = (it->symbol & kLocalBit)
                                  ? c.symbols[it->symbol & ~kLocalBit].nameLength
                                  : entry(it->symbol).rec().nameLength;
    if (hit->offset >= it->offset + len)
        return nullptr;
    *chunkIndex = hit->chunk;
    return &*it;
}

SymbolInfo Analysis::describe(std::uint32_t symbol, std::size_t chunkIndex) const
{
    const ChunkResult* chunk = nullptr;
    std::uint32_t record = 0;
    SymbolInfo info;
    std::size_t home = chunkIndex;
    if (symbol & kLocalBit) {
        chunk = m_chunks[chunkIndex].chunk.get();
        record = symbol & ~kLocalBit;
        info.file = m_fileName;
    } else {
        const GlobalEntry& e = entry(symbol);
        chunk = e.chunk;
        record = e.record;
        info.inApi = e.file != detail::kOpenFile;
        info.file = info.inApi ? m_env->m_files[e.file] : m_fileName;
        if (!info.inApi) {
            for (std::size_t i = 0; i < m_chunks.size(); ++i)
                if (m_chunks[i].chunk.get() == chunk)
                    home = i;
        }
    }
    const SymbolRecord& r = chunk->symbols[record];
    info.name = std::string(chunk->name(r));
    info.kind = static_cast<SymbolKind>(r.kind);
    info.line = r.line + 1;
    if (!info.inApi)
        info.line += m_chunks[home].firstLine;
    info.column = r.column;
    info.length = r.nameLength;
    info.signature = signature(*chunk, record);
    info.isConstant = r.has(SymbolRecord::kConstant);
    info.isArray = r.has(SymbolRecord::kArray);
    if (r.kind == SymKind::Function || r.kind == SymKind::Native) {
        info.type = r.type == detail::kNothing ? "nothing" : typeName(r.type);
        for (std::uint32_t p = 0; p < r.paramCount; ++p) {
            const SymbolRecord& pr = chunk->symbols[r.firstParam + p];
            info.parameters.push_back({typeName(pr.type), std::string(chunk->name(pr))});
        }
    } else {
        info.type = typeName(r.type);
    }
    return info;
}

std::vector<OutlineEntry> Analysis::outline() const
{
    std::vector<OutlineEntry> out;
    for (const Placed& p : m_chunks) {
        for (std::uint32_t rec : p.chunk->globalRecords) {
            const SymbolRecord& r = p.chunk->symbols[rec];
            out.push_back({static_cast<SymbolKind>(r.kind), std::string(p.chunk->name(r)),
                           p.firstLine + r.line + 1, r.column, signature(*p.chunk, rec)});
        }
    }
    return out;
}

std::optional<SymbolInfo> Analysis::symbolAt(Position at) const
{
    std::size_t chunk = 0;
    const Ref* ref = refAt(at, &chunk);
    if (ref == nullptr)
        return std::nullopt;
    return describe(ref->symbol, chunk);
}

std::vector<Span> Analysis::references(Position at) const
{
    std::vector<Span> spans;
    std::size_t chunk = 0;
    const Ref* ref = refAt(at, &chunk);
    if (ref == nullptr)
        return spans;
    const std::uint32_t symbol = ref->symbol;
    if (symbol & kLocalBit) {
        const ChunkResult& c = *m_chunks[chunk].chunk;
        const std::uint32_t len = c.symbols[symbol & ~kLocalBit].nameLength;
        for (const Ref& r : c.refs)
            if (r.symbol == symbol)
                spans.push_back(spanOf(chunk, r.offset, len));
        return spans;
    }
    const std::uint32_t len = entry(symbol).rec().nameLength;
    for (std::size_t i = 0; i < m_chunks.size(); ++i)
        for (const Ref& r : m_chunks[i].chunk->refs)
            if (r.symbol == symbol)
                spans.push_back(spanOf(i, r.offset, len));
    return spans;
}

std::optional<CallContext> Analysis::callContext(Position at) const
{
    const auto hit = locate(at);
    if (!hit)
        return std::nullopt;
    const Placed& p = m_chunks[hit->chunk];
    const detail::ChunkInput in = detail::LexChunk(p.chunk->text, p.chunk->kind, p.chunk->closed);
    struct Frame
    {
        std::int64_t name; // token index of the called name, or -1 for a plain parenthesis
        std::uint32_t argument;
        std::size_t paren;
    };
    std::vector<Frame> frames;
    for (std::size_t i = 0; i < in.tokens.size(); ++i) {
        const Token& t = in.tokens[i];
        if (t.offset >= hit->offset || t.kind == Tok::End)
            break;
        switch (t.kind) {
        case Tok::Newline:
            frames.clear();
            break;
        case Tok::LParen: {
            std::int64_t name = -1;
            if (i > 0 && in.tokens[i - 1].kind == Tok::Name &&
                !(i > 1 && in.tokens[i - 2].kind == Tok::Function))
                name = static_cast<std::int64_t>(i - 1);
            frames.push_back({name, 0, i});
            break;
        }
        case Tok::RParen:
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
    }
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->name < 0)
            continue;
        const Token& name = in.tokens[static_cast<std::size_t>(it->name)];
        const auto& refs = p.chunk->refs;
        auto r = std::lower_bound(refs.begin(), refs.end(), name.offset,
                                  [](const Ref& x, std::uint32_t off) { return x.offset < off; });
        if (r == refs.end() || r->offset != name.offset || (r->symbol & kLocalBit))
            return std::nullopt;
        const SymKind k = entry(r->symbol).rec().kind;
        if (k != SymKind::Function && k != SymKind::Native)
            return std::nullopt;
        CallContext cc;
        cc.callee = describe(r->symbol, hit->chunk);
        cc.argumentIndex = it->argument;
        const Token& paren = in.tokens[it->paren];
        const Span s = spanOf(hit->chunk, paren.offset, 1);
        cc.openParen = {s.line, s.column};
        return cc;
    }
    return std::nullopt;
}

std::vector<VisibleName> Analysis::visibleNames(Position at) const
{
    std::vector<VisibleName> out;
    const auto hit = locate(at);
    const std::size_t upTo = hit ? hit->chunk : m_chunks.size();
    if (hit) {
        const ChunkResult& c = *m_chunks[hit->chunk].chunk;
        if (c.kind == ChunkResult::Kind::Function) {
            for (std::uint32_t i = 0; i < c.symbols.size(); ++i) {
                const SymbolRecord& r = c.symbols[i];
                if ((r.kind == SymKind::Parameter || r.kind == SymKind::Local) &&
                    r.nameOffset < hit->offset)
                    out.push_back(
                        {std::string(c.name(r)), static_cast<SymbolKind>(r.kind), signature(c, i)});
            }
        }
    }
    for (std::size_t i = 0; i < m_chunks.size() && i <= upTo; ++i) {
        const ChunkResult& c = *m_chunks[i].chunk;
        for (std::uint32_t rec : c.globalRecords) {
            const SymbolRecord& r = c.symbols[rec];
            if (i == upTo && hit && r.nameOffset >= hit->offset)
                continue;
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

RenamePlan Analysis::planRename(Position at, std::string_view newName) const
{
    RenamePlan plan;
    std::size_t chunk = 0;
    const Ref* ref = refAt(at, &chunk);
    if (ref == nullptr) {
        plan.reason = "there is no declared name at this position";
        return plan;
    }
    const std::uint32_t symbol = ref->symbol;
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
    auto nameOf = [&](const ChunkResult& c, const Ref& r) {
        return (r.symbol & kLocalBit) ? c.name(c.symbols[r.symbol & ~kLocalBit])
                                      : entry(r.symbol).name();
    };
    if (symbol & kLocalBit) {
        const ChunkResult& c = *m_chunks[chunk].chunk;
        for (const SymbolRecord& r : c.symbols) {
            if ((r.kind == SymKind::Parameter || r.kind == SymKind::Local) &&
                c.name(r) == newName) {
                plan.reason = quoted + " is already a parameter or local of this function";
                return plan;
            }
        }
        for (const Ref& r : c.refs) {
            if ((r.symbol & kLocalBit) || nameOf(c, r) != newName)
                continue;
            const SymKind k = entry(r.symbol).rec().kind;
            if (k == SymKind::Global || k == SymKind::Type) {
                plan.reason = "this function uses the " +
                              std::string(SymbolKindName(static_cast<SymbolKind>(k))) + " " +
                              quoted + ", which the renamed name would hide";
                return plan;
            }
        }
        plan.spans = references(at);
        plan.ok = true;
        return plan;
    }
    if (const std::int64_t other = lookupGlobal(newName); other >= 0) {
        const GlobalEntry& e = entry(static_cast<std::uint32_t>(other));
        plan.reason = quoted + " is already declared as a " +
                      std::string(SymbolKindName(static_cast<SymbolKind>(e.rec().kind))) +
                      (e.file != detail::kOpenFile ? " in " + m_env->m_files[e.file] : "");
        return plan;
    }
    const bool variableLike = info.kind == SymbolKind::Global || info.kind == SymbolKind::Type;
    const std::uint32_t len = entry(symbol).rec().nameLength;
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        const ChunkResult& c = *m_chunks[i].chunk;
        bool used = false;
        for (const Ref& r : c.refs) {
            if (r.symbol == symbol) {
                plan.spans.push_back(spanOf(i, r.offset, len));
                used = true;
            }
        }
        if (!used || !variableLike)
            continue;
        for (const SymbolRecord& r : c.symbols) {
            if ((r.kind == SymKind::Parameter || r.kind == SymKind::Local) &&
                c.name(r) == newName) {
                const SymbolRecord& fn = c.symbols[r.owner];
                plan.spans.clear();
                plan.reason = "the function " + std::string(c.name(fn)) + " has a " +
                              std::string(SymbolKindName(static_cast<SymbolKind>(r.kind))) + " " +
                              quoted + " where " + info.name + " is used; it would hide it";
                return plan;
            }
        }
    }
    plan.ok = true;
    return plan;
}

std::size_t Analysis::memoryUsage() const
{
    std::size_t bytes = sizeof(*this) + m_chunks.capacity() * sizeof(Placed) +
                        m_fileGlobals.capacity() * sizeof(GlobalEntry);
    for (const Placed& p : m_chunks) {
        const ChunkResult& c = *p.chunk;
        bytes += sizeof(ChunkResult) + c.text.capacity() +
                 c.lineStarts.capacity() * sizeof(std::uint32_t) +
                 c.symbols.capacity() * sizeof(SymbolRecord) +
                 c.globalRecords.capacity() * sizeof(std::uint32_t) +
                 c.refs.capacity() * sizeof(Ref) + c.diags.capacity() * sizeof(detail::ChunkDiag) +
                 c.hashedLiterals.capacity() * sizeof(detail::HashedLiteral);
        for (const auto& d : c.diags)
            bytes += d.message.capacity();
    }
    if (m_names) {
        bytes += m_names->bucket_count() * sizeof(void*);
        for (const auto& [name, id] : *m_names)
            bytes += sizeof(std::string) + sizeof(id) + 2 * sizeof(void*) +
                     (name.size() > 15 ? name.capacity() : 0);
    }
    for (const Diagnostic& d : m_diagnostics)
        bytes += sizeof(Diagnostic) + d.message.capacity() + d.file.capacity();
    return bytes;
}

} // namespace jass

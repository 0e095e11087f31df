// Internal: one checked piece of a file (a function, or the declarations between functions),
// the tables a check builds on, and the checking of one piece.
#pragma once

#include "Diagnostics.h"
#include "Lexer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jass {
class Environment;
}

namespace jass::detail {

// Type numbers: the built-in and pseudo types, then one per declared type's global symbol id.
using TypeId = std::uint32_t;
enum : TypeId
{
    kUnknown = 0, // an undeclared name's type: compatible with everything
    kNothing = 1,
    kNull = 2,
    kInteger = 3,
    kReal = 4,
    kBoolean = 5,
    kString = 6,
    kHandle = 7,
    kCode = 8,
    kFirstDeclared = 16,
};
constexpr TypeId TypeOfSymbol(std::uint32_t globalId)
{
    return kFirstDeclared + globalId;
}

enum class SymKind : std::uint8_t
{
    Type,
    Global,
    Native,
    Function,
    Parameter,
    Local
};

struct SymbolRecord
{
    enum Flag : std::uint8_t
    {
        kConstant = 1 << 0,
        kArray = 1 << 1,
        kInitialised = 1 << 2,
        kInNameTable = 1 << 3, // a global that won the name (not a redeclaration)
    };
    std::uint32_t nameOffset = 0; // in the chunk's text
    std::uint32_t nameLength = 0;
    TypeId type = kUnknown; // variable type, return type, or a type's parent
    // Functions and natives: the record of their first parameter. Parameters and locals: the
    // record of their function.
    std::uint32_t aux = 0;
    std::uint32_t paramCount = 0;
    SymKind kind = SymKind::Global;
    std::uint8_t flags = 0;

    bool has(Flag f) const { return (flags & f) != 0; }
};

constexpr std::uint32_t kLocalBit = 0x80000000u;

// A name in the text and the symbol it means: a global id, or kLocalBit | record index.
struct Ref
{
    std::uint32_t offset = 0;
    std::uint32_t symbol = 0;
};

struct ChunkDiag
{
    std::uint32_t line = 0; // 0-based within the chunk
    std::uint32_t column = 0;
    std::uint32_t endColumn = 0;
    Rule rule = Rule::S0;
    // An unresolved name: without API scripts it is reported once per name.
    bool unresolved = false;
    std::uint32_t nameOffset = 0;
    std::uint32_t nameLength = 0;
    // A line the message names, 0-based within the chunk; "{line}" in the message stands for it.
    std::int64_t relatedLine = -1;
    std::string message;
};

struct HashedLiteral
{
    std::uint32_t hash = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

// What few chunks have, kept apart so that a clean chunk does not pay for it.
struct ChunkExtras
{
    std::vector<ChunkDiag> diags;
    std::vector<HashedLiteral> hashedLiterals;
    std::int64_t dialectLine = -1; // 0-based line of an extended-dialect construct
    std::string dialectWhat;
};

// Reads the references of a frozen chunk in offset order.
class RefReader
{
public:
    RefReader(const unsigned char* at, const unsigned char* end) : m_at(at), m_end(end) {}
    bool next(Ref& ref)
    {
        if (m_at >= m_end)
            return false;
        m_offset += read();
        const std::uint32_t s = read();
        ref.offset = m_offset;
        ref.symbol = (s & 1) ? (kLocalBit | (s >> 1)) : (s >> 1);
        return true;
    }

private:
    std::uint32_t read()
    {
        std::uint32_t v = 0;
        for (int shift = 0; m_at < m_end; shift += 7) {
            const unsigned char b = *m_at++;
            v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
        return v;
    }
    const unsigned char* m_at;
    const unsigned char* m_end;
    std::uint32_t m_offset = 0;
};

// One checked piece of a file. While it is checked its tables grow in a draft; freeze() packs
// them with the text into one block, since a map script has thousands of chunks.
class ChunkResult
{
public:
    enum class Kind : std::uint8_t
    {
        Declarations,
        Function
    };
    struct Draft
    {
        std::string_view text;
        std::vector<SymbolRecord> symbols;
        std::vector<std::uint32_t> globalRecords; // records of the global declarations, in order
        std::vector<Ref> refs;
    };

    Kind kind = Kind::Declarations;
    bool closed = false;          // a function that its endfunction ends
    bool hasGlobalsBlock = false; // for the one-globals-block rule
    std::uint32_t lineBreaks = 0;
    std::uint64_t envBefore = 0; // the declarations above, as a hash chain
    std::uint64_t interfaceHash = 0;
    std::unique_ptr<Draft> draft = std::make_unique<Draft>();
    std::unique_ptr<ChunkExtras> extras;

    void freeze();
    ChunkExtras& extra()
    {
        if (!extras)
            extras = std::make_unique<ChunkExtras>();
        return *extras;
    }

    std::string_view text() const
    {
        if (draft)
            return draft->text;
        return {reinterpret_cast<const char*>(m_blob.get()) + m_textAt, m_textSize};
    }
    std::uint32_t symbolCount() const
    {
        return draft ? static_cast<std::uint32_t>(draft->symbols.size()) : m_symbolCount;
    }
    SymbolRecord symbol(std::uint32_t i) const;
    std::uint32_t globalCount() const
    {
        return draft ? static_cast<std::uint32_t>(draft->globalRecords.size()) : m_globalCount;
    }
    std::uint32_t globalRecord(std::uint32_t i) const
    {
        return draft ? draft->globalRecords[i] : m_blob[m_symbolCount * kSymbolWords + i];
    }
    RefReader refs() const;
    std::string_view name(const SymbolRecord& r) const
    {
        return text().substr(r.nameOffset, r.nameLength);
    }
    const std::vector<ChunkDiag>* diags() const { return extras ? &extras->diags : nullptr; }
    std::int64_t dialectLine() const { return extras ? extras->dialectLine : -1; }
    std::size_t memoryUsage() const;

private:
    static constexpr std::uint32_t kSymbolWords = 4;
    std::unique_ptr<std::uint32_t[]> m_blob;
    std::uint32_t m_symbolCount = 0;
    std::uint32_t m_globalCount = 0;
    std::uint32_t m_refsAt = 0; // byte offsets into the block
    std::uint32_t m_refsSize = 0;
    std::uint32_t m_textAt = 0;
    std::uint32_t m_textSize = 0;
};

// Where a global symbol lives: its chunk, its record there, and its file (the environment's
// file index, or kOpenFile).
struct GlobalEntry
{
    const ChunkResult* chunk = nullptr;
    std::uint32_t record = 0;
    std::uint32_t file = 0;

    SymbolRecord rec() const { return chunk->symbol(record); }
    std::string_view name() const { return chunk->name(chunk->symbol(record)); }
};
constexpr std::uint32_t kOpenFile = 0xFFFFFFFFu;

// Global names to ids: open addressing over (hash, id) pairs; the names themselves are read
// from the symbols, so a slot costs 8 bytes.
class NameTable
{
public:
    template <typename NameOf> std::int64_t find(std::string_view name, const NameOf& nameOf) const
    {
        if (m_slots.empty())
            return -1;
        const std::uint32_t h = Hash(name);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot s = m_slots[i];
            if (s.id == 0)
                return -1;
            if (s.hash == h && nameOf(s.id - 1) == name)
                return s.id - 1;
        }
    }
    // Adds a name known to be absent.
    void insert(std::string_view name, std::uint32_t id);
    std::size_t size() const { return m_count; }
    std::size_t memoryUsage() const { return m_slots.capacity() * sizeof(Slot); }
    static std::uint32_t Hash(std::string_view s)
    {
        std::uint32_t h = 2166136261u;
        for (char c : s)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    }

private:
    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t id = 0; // id + 1; 0 marks an empty slot
    };
    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

// The state of a pass over one file: the environment below it, the file's own globals so far.
struct PassContext
{
    const Environment* env = nullptr;
    std::uint32_t envCount = 0; // global ids below this belong to the environment
    Switches fileSwitches;
    std::shared_ptr<NameTable> names = std::make_shared<NameTable>(); // the environment's too
    std::vector<GlobalEntry> fileGlobals;
    bool globalsSeen = false;
    bool functionSeen = false;
    std::uint64_t envHash = 0;

    const GlobalEntry& entry(std::uint32_t id) const;
    // The global id a name has now, or -1.
    std::int64_t lookup(std::string_view name) const
    {
        return names->find(name, [this](std::uint32_t id) { return entry(id).name(); });
    }
    std::uint32_t nextId() const
    {
        return envCount + static_cast<std::uint32_t>(fileGlobals.size());
    }
    // Adds a chunk checked earlier: its declarations, the state it leaves.
    void replay(const ChunkResult& chunk);
    void advanceHash(const ChunkResult& chunk);
};

// The tokens, lexer findings and line starts of one chunk, relative to its start.
struct ChunkInput
{
    ChunkResult::Kind kind = ChunkResult::Kind::Declarations;
    bool closed = false;
    std::string_view text;
    std::vector<Token> tokens; // comments included, ending with a Newline or End token
    std::vector<LexDiag> lexDiags;
    std::uint32_t lineBreaks = 0;
};

// Checks one chunk against the context and records its declarations there.
std::shared_ptr<ChunkResult> CheckChunk(ChunkInput& input, PassContext& context);

// Lexes a chunk's text on its own (it starts at a line start and holds whole tokens).
ChunkInput LexChunk(std::string_view text, ChunkResult::Kind kind, bool closed);

// The spelling of a built-in or pseudo type (declared types are named by their symbol).
std::string_view BuiltinTypeName(TypeId type);

std::uint32_t StringHash(std::string_view literalSource);

} // namespace jass::detail

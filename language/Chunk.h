// Internal: one checked piece of a file (a function, or the declarations between functions),
// the tables a check builds on, and the checking of one piece.
#pragma once

#include "Diagnostics.h"
#include "Lexer.h"

#include <cstdint>
#include <cstring>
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

// Whether `n` bytes at `a` and `b` are the same; names are short, so no call is made.
inline bool SameBytes(const char* a, const char* b, std::size_t n)
{
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b)
            return false;
    return true;
}

// A symbol as the tables keep it: 16 bytes, from which SymbolRecord is read back.
struct PackedSymbol
{
    static constexpr std::uint32_t kLongName = 0xFFFF; // the length is measured in the text

    std::uint32_t nameOffset = 0;
    TypeId type = kUnknown;
    // Functions and natives: their parameter count (the parameters are the records right after
    // them). Parameters and locals: the record of their function.
    std::uint32_t count = 0;
    std::uint32_t bits = 0; // kind, flags << 8, name length << 16

    PackedSymbol() = default;
    PackedSymbol(SymKind kind, std::uint32_t offset, std::uint32_t length, TypeId t,
                 std::uint8_t flags)
        : nameOffset(offset), type(t),
          bits(static_cast<std::uint32_t>(kind) | (std::uint32_t{flags} << 8) |
               ((length < kLongName ? length : kLongName) << 16))
    {
    }
    SymKind kind() const { return static_cast<SymKind>(bits & 0xFF); }
    std::uint8_t flags() const { return static_cast<std::uint8_t>(bits >> 8); }
    bool has(SymbolRecord::Flag f) const { return (flags() & f) != 0; }
    void addFlag(SymbolRecord::Flag f) { bits |= std::uint32_t{f} << 8; }
    std::uint32_t storedLength() const { return bits >> 16; }
};
static_assert(sizeof(PackedSymbol) == 16);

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

// One checked piece of a file. While it is checked its tables grow in the pass's scratch draft;
// freeze() packs them into one block, since a map script has thousands of chunks.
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
        std::string_view text; // from the chunk's start to the end of the text checked
        std::vector<PackedSymbol> symbols;
        std::vector<std::uint32_t> globalRecords; // records of the global declarations, in order
        // The references as varint pairs (offset delta, symbol), in offset order; the few that
        // come after a later one wait apart until freeze puts them in place.
        std::vector<unsigned char> refs;
        std::vector<Ref> lateRefs;
        std::uint32_t lastRefOffset = 0;

        void clear()
        {
            symbols.clear();
            globalRecords.clear();
            refs.clear();
            lateRefs.clear();
            lastRefOffset = 0;
        }
        void addRef(std::uint32_t offset, std::uint32_t symbol);
    };

    Kind kind = Kind::Declarations;
    bool closed = false;          // a function that its endfunction ends
    bool hasGlobalsBlock = false; // for the one-globals-block rule
    std::uint32_t lineBreaks = 0;
    std::uint64_t envBefore = 0; // the declarations above, as a hash chain
    std::uint64_t interfaceHash = 0;
    // While the chunk is checked: the pass's scratch tables. A chunk that stands for a whole
    // file checked without navigation keeps its own draft instead of freezing.
    Draft* draft = nullptr;
    std::unique_ptr<ChunkExtras> extras;

    void keepOwnDraft()
    {
        m_ownDraft = std::make_unique<Draft>();
        draft = m_ownDraft.get();
    }

    // Packs the draft. With `copyText` the chunk keeps its own copy of `text` (its exact extent);
    // otherwise it refers to the checked text, which must then outlive it.
    void freeze(std::string_view text, bool copyText);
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
        return {m_text, m_textSize};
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
    std::string_view name(const PackedSymbol& s) const
    {
        if (s.storedLength() != PackedSymbol::kLongName)
            return text().substr(s.nameOffset, s.storedLength());
        return text().substr(s.nameOffset, NameLengthAt(text(), s.nameOffset));
    }
    // The length of the name at `offset`: one identifier token.
    static std::uint32_t NameLengthAt(std::string_view text, std::uint32_t offset);
    const std::vector<ChunkDiag>* diags() const { return extras ? &extras->diags : nullptr; }
    std::int64_t dialectLine() const { return extras ? extras->dialectLine : -1; }
    std::size_t memoryUsage() const;

private:
    static constexpr std::uint32_t kSymbolWords = 4;
    std::unique_ptr<Draft> m_ownDraft;
    std::unique_ptr<std::uint32_t[]> m_blob;
    std::uint32_t m_blobWords = 0;
    std::uint32_t m_symbolCount = 0;
    std::uint32_t m_globalCount = 0;
    std::uint32_t m_refsAt = 0; // byte offsets into the block
    std::uint32_t m_refsSize = 0;
    const char* m_text = nullptr; // in the block, or in the checked text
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

// Global names to ids: open addressing over 8-byte slots (hash, id); the names themselves are
// views of the checked text, kept apart in id order, so that a slot is compared by its hash
// and only a matching one reads a name. A view must stay valid while the table is used: a
// chunk that copies its text moves its names' views there (repoint).
class NameTable
{
public:
    explicit NameTable(std::uint32_t firstId = 0) : m_firstId(firstId) {}

    std::int64_t find(std::string_view name) const { return find(name, Hash(name)); }
    std::int64_t find(std::string_view name, std::uint32_t hash) const
    {
        if (m_slots.empty())
            return -1;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot s = m_slots[i];
            if (s.id == 0)
                return -1;
            if (s.hash == hash) {
                const Entry& e = m_entries[s.id - 1];
                if (e.length == name.size() && SameBytes(e.data, name.data(), name.size()))
                    return std::int64_t{s.id} - 1 + m_firstId;
            }
        }
    }
    // Room for `names` names and ids up to `ids` past the first, without moving anything.
    void reserve(std::size_t names, std::size_t ids);
    // Adds a name known to be absent.
    void insert(std::string_view name, std::uint32_t id);
    // Adds every name of `other` (none of them present).
    void insertAll(const NameTable& other);
    // The name of `id` now lives at `data`.
    void repoint(std::uint32_t id, const char* data) { m_entries[id - m_firstId].data = data; }
    std::size_t size() const { return m_count; }
    std::size_t memoryUsage() const
    {
        return m_slots.capacity() * sizeof(Slot) + m_entries.capacity() * sizeof(Entry);
    }
    static std::uint32_t Hash(std::string_view s)
    {
        // Eight bytes at a time; names are short, and most differ in their first eight.
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, s.data() + i, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        std::uint64_t w = 0;
        if (i < s.size())
            std::memcpy(&w, s.data() + i, s.size() - i);
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
        return static_cast<std::uint32_t>(h ^ (h >> 29));
    }

private:
    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t id = 0; // id - first id + 1; 0 marks an empty slot
    };
    struct Entry
    {
        const char* data = nullptr;
        std::uint32_t length = 0;
        std::uint32_t hash = 0;
    };
    void place(Slot slot);
    void insertHashed(std::string_view name, std::uint32_t id, std::uint32_t hash);
    std::uint32_t m_firstId;
    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries; // by id - first id; names never entered stay empty
    std::size_t m_count = 0;
};

// What a check keeps and does beyond its findings and declarations.
struct CheckSettings
{
    // References for navigation, and a copy of each chunk's text for later checks to compare.
    bool navigation = true;
    // Function bodies are checked; without, only declarations are read.
    bool functionBodies = true;
};

// The state of a pass over one file: the environment below it, the file's own globals so far.
struct PassContext
{
    const Environment* env = nullptr;
    const NameTable* envNames = nullptr;
    std::uint32_t envCount = 0; // global ids below this belong to the environment
    Switches fileSwitches;
    CheckSettings settings;
    std::shared_ptr<NameTable> names; // the file's own
    // Where the file's globals live: one entry each, or (without navigation) the one result
    // that holds every chunk's tables.
    std::vector<GlobalEntry> fileGlobals;
    ChunkResult* wholeFile = nullptr;
    std::uint32_t fileGlobalCount = 0;
    bool globalsSeen = false;
    bool functionSeen = false;
    std::uint64_t envHash = 0;
    ChunkResult::Draft draft; // the tables of the chunk being checked

    GlobalEntry entry(std::uint32_t id) const
    {
        if (id < envCount)
            return envGlobals[id];
        if (wholeFile)
            return {wholeFile, wholeFile->globalRecord(id - envCount), kOpenFile};
        return fileGlobals[id - envCount];
    }
    const GlobalEntry* envGlobals = nullptr;
    // The global id a name has now, or -1.
    std::int64_t lookup(std::string_view name) const
    {
        const std::uint32_t h = NameTable::Hash(name);
        if (const std::int64_t id = envNames->find(name, h); id >= 0)
            return id;
        return names->find(name, h);
    }
    std::uint32_t nextId() const { return envCount + fileGlobalCount; }
    // Adds a chunk checked earlier: its declarations, the state it leaves.
    void replay(const ChunkResult& chunk);
    void advanceHash(const ChunkResult& chunk);
};

class ChunkSource;

// Checks the chunk that `source` has begun against the context and records its declarations
// there: into a chunk result of its own, or (checks without navigation) into `into`, which
// stands for the whole file.
std::shared_ptr<ChunkResult> CheckChunk(ChunkSource& source, PassContext& context,
                                        std::shared_ptr<ChunkResult> into = nullptr);

// The spelling of a built-in or pseudo type (declared types are named by their symbol).
std::string_view BuiltinTypeName(TypeId type);

std::uint32_t StringHash(std::string_view literalSource);

} // namespace jass::detail

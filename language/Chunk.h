// Internal: one checked piece of a file (a function, or the declarations between functions),
// the tables a check builds on, and the checking of one piece.
#pragma once

#include "Diagnostics.h"
#include "Lexer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
    std::uint32_t line = 0; // 0-based within the chunk
    std::uint32_t column = 0;
    TypeId type = kUnknown;       // variable type, return type, or a type's parent
    std::uint32_t firstParam = 0; // functions and natives: their parameters' records
    std::uint32_t paramCount = 0;
    std::uint32_t owner = 0; // parameters and locals: their function's record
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
    // A line the message names, 0-based within the chunk; "{line}" in the message stands for it.
    std::int64_t relatedLine = -1;
    std::uint32_t nameOffset = 0;
    std::uint32_t nameLength = 0;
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

struct ChunkResult
{
    enum class Kind : std::uint8_t
    {
        Declarations,
        Function
    };
    Kind kind = Kind::Declarations;
    bool closed = false;          // a function that its endfunction ends
    bool hasGlobalsBlock = false; // for the one-globals-block rule
    std::string text;
    std::vector<std::uint32_t> lineStarts; // offsets of line starts; [0] is 0
    std::vector<SymbolRecord> symbols;
    std::vector<std::uint32_t> globalRecords; // records of the global declarations, in order
    std::vector<Ref> refs;                    // by offset
    std::vector<ChunkDiag> diags;
    std::vector<HashedLiteral> hashedLiterals;
    std::uint64_t envBefore = 0; // the declarations above, as a hash chain
    std::uint64_t interfaceHash = 0;
    std::int64_t dialectLine = -1; // 0-based line of an extended-dialect construct
    std::string dialectWhat;

    std::uint32_t lineBreaks() const { return static_cast<std::uint32_t>(lineStarts.size() - 1); }
    std::string_view name(const SymbolRecord& r) const
    {
        return std::string_view(text).substr(r.nameOffset, r.nameLength);
    }
};

// Where a global symbol lives: its chunk, its record there, and its file (the environment's
// file index, or kOpenFile).
struct GlobalEntry
{
    const ChunkResult* chunk = nullptr;
    std::uint32_t record = 0;
    std::uint32_t file = 0;

    const SymbolRecord& rec() const { return chunk->symbols[record]; }
    std::string_view name() const { return chunk->name(rec()); }
};
constexpr std::uint32_t kOpenFile = 0xFFFFFFFFu;

struct NameHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameMap = std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>>;

// The state of a pass over one file: the environment below it, the file's own globals so far.
struct PassContext
{
    const Environment* env = nullptr;
    std::uint32_t envCount = 0; // global ids below this belong to the environment
    Switches fileSwitches;
    std::shared_ptr<NameMap> names = std::make_shared<NameMap>();
    std::vector<GlobalEntry> fileGlobals;
    bool globalsSeen = false;
    bool functionSeen = false;
    std::uint64_t envHash = 0;

    const GlobalEntry& entry(std::uint32_t id) const;
    // The global id a name has now, or -1.
    std::int64_t lookup(std::string_view name) const;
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
    std::vector<std::uint32_t> lineStarts;
};

// Checks one chunk against the context and records its declarations there.
std::shared_ptr<ChunkResult> CheckChunk(ChunkInput& input, PassContext& context);

// Lexes a chunk's text on its own (it starts at a line start and holds whole tokens).
ChunkInput LexChunk(std::string_view text, ChunkResult::Kind kind, bool closed);

// The spelling of a built-in or pseudo type (declared types are named by their symbol).
std::string_view BuiltinTypeName(TypeId type);

std::uint32_t StringHash(std::string_view literalSource);

} // namespace jass::detail

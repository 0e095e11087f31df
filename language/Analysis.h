// The result of checking one file: diagnostics, the dialect verdict and the symbol index behind
// outline, go to definition, references, call tips, completion and rename. Immutable once built,
// so a worker thread can build it while another thread reads an older one.
#pragma once

#include "Chunk.h"
#include "Diagnostics.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jass {

class Environment;

// 1-based line and 1-based byte column, as the editor numbers them.
struct Position
{
    std::uint32_t line = 1;
    std::uint32_t column = 1;
};

// A run of bytes on one line: the name at [column, column + length).
struct Span
{
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::uint32_t length = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

enum class SymbolKind : std::uint8_t
{
    Type,
    Global,
    Native,
    Function,
    Parameter,
    Local
};
std::string_view SymbolKindName(SymbolKind kind);

struct Parameter
{
    std::string type;
    std::string name;
};

struct SymbolInfo
{
    std::string name;
    SymbolKind kind = SymbolKind::Global;
    std::string file; // the open file's name, or the API script that declares it
    bool inApi = false;
    std::uint32_t line = 0; // of the declaration's name
    std::uint32_t column = 0;
    std::uint32_t length = 0;
    // One line: "function Foo takes integer a, real b returns nothing", "constant integer C",
    // "type unit extends widget", "local integer array xs".
    std::string signature;
    std::string type; // a variable's type, a function's return type, a type's parent
    std::vector<Parameter> parameters; // functions and natives
    bool isConstant = false;
    bool isArray = false;
};

struct OutlineEntry
{
    SymbolKind kind = SymbolKind::Function;
    std::string name;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::string signature;
};

struct CallContext
{
    SymbolInfo callee; // the function or native whose argument list holds the position
    std::uint32_t argumentIndex = 0; // 0-based
    Position openParen;
};

struct VisibleName
{
    std::string name;
    SymbolKind kind = SymbolKind::Global;
    std::string signature;
};

// One use (or the declaration) of a name, with what the name is: for colouring names by kind.
struct NameUse
{
    Span span;
    SymbolKind kind = SymbolKind::Global;
    bool inApi = false;
    bool isConstant = false;
};

struct RenamePlan
{
    bool ok = false;
    std::string reason;      // why not, when !ok
    std::vector<Span> spans; // every use and the declaration, in text order
};

struct DialectVerdict
{
    bool extended = false; // the file uses a preprocessor dialect and was not checked
    std::uint32_t line = 0;
    std::string reason; // one line naming the construct and its line
};

class Analysis
{
public:
    const std::string& fileName() const { return m_fileName; }
    // Sorted by position. Empty for an extended-dialect file.
    const std::vector<Diagnostic>& diagnostics() const { return m_diagnostics; }
    bool apiScriptsSet() const { return m_apiScriptsSet; }
    const DialectVerdict& dialect() const { return m_dialect; }
    std::uint32_t lineCount() const { return m_lineCount; }

    // Types, globals, natives and functions of this file in file order.
    std::vector<OutlineEntry> outline() const;
    // The symbol whose name (a use or the declaration) covers the position.
    std::optional<SymbolInfo> symbolAt(Position at) const;
    // The symbol at the position: its declaration in this file first, then its uses in order.
    std::vector<Span> references(Position at) const;
    std::optional<CallContext> callContext(Position at) const;
    // Locals and parameters of the enclosing function, this file's globals, types, natives and
    // functions declared above the position, and everything the API scripts declare.
    std::vector<VisibleName> visibleNames(Position at) const;
    RenamePlan planRename(Position at, std::string_view newName) const;
    // A type, global, native or function of this file or the API scripts, by name.
    std::optional<SymbolInfo> lookup(std::string_view name) const;
    // Every name the checker resolved on lines [first, last] (1-based), in text order.
    std::vector<NameUse> namesOnLines(std::uint32_t first, std::uint32_t last) const;

    // Bytes held by this result's tables (chunks shared with an older result count in both).
    std::size_t memoryUsage() const;

    // Built by the checker.
    struct Placed
    {
        std::shared_ptr<const detail::ChunkResult> chunk;
        std::uint32_t firstLine = 0; // 0-based
        std::uint32_t offset = 0;
    };
    std::string m_fileName;
    std::shared_ptr<const Environment> m_env;
    std::vector<Placed> m_chunks;
    std::vector<detail::GlobalEntry> m_fileGlobals;
    const detail::ChunkResult* m_wholeFile = nullptr; // a check without navigation: all in one
    std::uint32_t fileGlobalCount() const
    {
        return m_wholeFile ? m_wholeFile->globalCount()
                           : static_cast<std::uint32_t>(m_fileGlobals.size());
    }
    // The global of an id: the environment's or this file's.
    detail::GlobalEntry entry(std::uint32_t id) const;
    std::shared_ptr<const detail::NameTable> m_names; // the environment's names too
    std::vector<Diagnostic> m_diagnostics;
    DialectVerdict m_dialect;
    bool m_apiScriptsSet = false;
    std::uint32_t m_lineCount = 0;
    std::uint32_t m_size = 0;

private:
    struct Hit
    {
        std::size_t chunk;
        std::uint32_t offset; // within the chunk
    };
    std::optional<Hit> locate(Position at) const;
    bool refAt(Position at, std::size_t* chunkIndex, detail::Ref* found) const;
    std::uint32_t nameLength(const detail::ChunkResult& chunk, std::uint32_t symbol) const;
    SymbolInfo describe(std::uint32_t symbol, std::size_t chunkIndex) const;
    std::string typeName(detail::TypeId type) const;
    std::string signature(const detail::ChunkResult& chunk, std::uint32_t record) const;
    Span spanOf(std::size_t chunkIndex, std::uint32_t offset, std::uint32_t length) const;
    void collect(std::size_t chunkIndex, std::uint32_t symbol, std::uint32_t length,
                 std::vector<Span>& out) const;
    std::uint32_t chunkFirstLine(const detail::ChunkResult* chunk) const;
    std::int64_t lookupGlobal(std::string_view name) const;
};

} // namespace jass

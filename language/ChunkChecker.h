// Internal: the parser and checker of one chunk. It reads the chunk's tokens once, from top to
// bottom, checking each rule as soon as what it needs is known; its parts live in
// CheckDeclarations.cpp, CheckStatements.cpp, CheckExpressions.cpp and CheckChunk.cpp.
#pragma once

#include "Chunk.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jass::detail {

using namespace std::string_view_literals;

inline constexpr std::array<std::string_view, 8> kUnsafeInGlobals = {
    "OrderId"sv,     "OrderId2String"sv,   "UnitId2String"sv,     "GetObjectName"sv,
    "CreateQuest"sv, "CreateMultiboard"sv, "CreateLeaderboard"sv, "CreateRegion"sv,
};

inline constexpr std::array<std::string_view, 13> kDialectWords = {
    "library"sv,      "library_once"sv, "endlibrary"sv, "scope"sv,     "endscope"sv,
    "struct"sv,       "endstruct"sv,    "method"sv,     "endmethod"sv, "interface"sv,
    "endinterface"sv, "module"sv,       "endmodule"sv,
};

inline constexpr std::uint32_t kMaxCallArguments = 31;
// Deeper nesting of blocks or expressions is reported instead of parsed, so that a hostile file
// cannot exhaust the stack of the recursive descent.
inline constexpr std::uint32_t kMaxNesting = 200;
inline constexpr std::size_t kMaxNameLength = 3958;

inline TypeId BuiltinType(std::string_view name)
{
    if (name == "integer")
        return kInteger;
    if (name == "real")
        return kReal;
    if (name == "boolean")
        return kBoolean;
    if (name == "string")
        return kString;
    if (name == "handle")
        return kHandle;
    if (name == "code")
        return kCode;
    return kUnknown;
}

inline std::string Quote(std::string_view s)
{
    std::string r = "'";
    r.append(s.substr(0, 80));
    if (s.size() > 80)
        r.append("…");
    r.push_back('\'');
    return r;
}

enum class BlockKind : std::uint8_t
{
    Function,
    If,
    Loop
};

inline std::string_view BlockName(BlockKind k)
{
    switch (k) {
    case BlockKind::Function:
        return "function";
    case BlockKind::If:
        return "if";
    case BlockKind::Loop:
        return "loop";
    }
    return "block";
}

struct OpenBlock
{
    BlockKind kind;
    std::uint32_t token; // index of the opening keyword
};

struct ExprInfo
{
    TypeId type = kUnknown;
    std::uint32_t first = 0; // token indices
    std::uint32_t last = 0;
    std::int64_t codeRef = -1; // `function f`: f's global id
    bool stringLiteral = false;
};

enum class Where : std::uint8_t
{
    TopLevel,
    GlobalInit,
    LocalInit,
    Body
};

class ChunkChecker
{
public:
    ChunkChecker(ChunkInput& input, PassContext& context)
        : m_in(input), m_ctx(context), m_out(std::make_shared<ChunkResult>()), m_d(*m_out->draft)
    {
    }

    std::shared_ptr<ChunkResult> run();

private:
    // Tokens.
    const Token& tok(std::size_t i) const { return m_toks[std::min(i, m_toks.size() - 1)]; }
    const Token& peek(std::size_t ahead = 0) const { return tok(m_i + ahead); }
    Tok kind(std::size_t ahead = 0) const { return peek(ahead).kind; }
    bool at(Tok k) const { return kind() == k; }
    bool atLineEnd() const { return at(Tok::Newline) || at(Tok::End); }
    std::string_view text(const Token& t) const { return m_in.text.substr(t.offset, t.length); }
    std::uint32_t index(const Token& t) const
    {
        return static_cast<std::uint32_t>(&t - m_toks.data());
    }
    void advance()
    {
        if (m_i + 1 < m_toks.size())
            ++m_i;
    }

    // Reporting.
    std::uint32_t firstLineLength(const Token& t) const;
    void report(Rule rule, const Token& from, const Token& to, std::string message,
                std::int64_t relatedLine = -1);
    void report(Rule rule, const Token& t, std::string message)
    {
        report(rule, t, t, std::move(message));
    }
    void reportUnresolved(Rule rule, const Token& name, std::string message);
    // A variable's name that names a type or a function (N1, N4), or nothing (N1): reading and
    // setting a variable report it alike.
    void reportNotAVariable(const Token& name, SymKind kind);
    void reportNoVariable(const Token& name);
    void syntax(Rule rule, const Token& t, std::string message);
    void unexpected(const Token& t, std::string_view wanted);
    void skipLine();
    void expectLineEnd();
    void finishLine()
    {
        if (m_failed)
            skipLine();
        else
            expectLineEnd();
        m_failed = false;
    }

    // Symbols.
    SymbolRecord grec(std::uint32_t id) const { return m_ctx.entry(id).rec(); }
    std::string_view gname(std::uint32_t id) const { return m_ctx.entry(id).name(); }
    std::uint32_t addRecord(SymKind kind, const Token& name, TypeId type, std::uint8_t flags);
    std::uint32_t declareGlobal(SymKind kind, const Token& name, TypeId type, std::uint8_t flags);
    void addRef(const Token& t, std::uint32_t symbol) { m_d.refs.push_back({t.offset, symbol}); }
    std::int64_t findLocal(std::string_view name) const;
    bool checkDeclName(const Token& t, std::string_view what);
    TypeId parseTypeRef(bool inFunctionScope);
    void declareLocal(SymKind kind, const Token& nameTok, TypeId type, std::uint8_t flags);

    // Types.
    TypeId root(TypeId t) const;
    bool isSubtype(TypeId f, TypeId t) const;
    bool assignable(TypeId f, TypeId t) const;
    bool returnCompatible(TypeId f, TypeId t) const;
    bool numeric(TypeId t) const
    {
        const TypeId r = root(t);
        return r == kInteger || r == kReal || r == kUnknown;
    }
    std::string typeName(TypeId t) const
    {
        return std::string(t >= kFirstDeclared ? gname(t - kFirstDeclared) : BuiltinTypeName(t));
    }

    // Declarations.
    void parseDeclarations();
    void parseTypeDecl();
    void parseGlobals();
    void parseGlobalDecl();
    void parseNative();
    std::uint32_t parseParams(std::uint32_t owner);
    void parseFunction();
    Switches annotationSwitches(std::size_t headerRaw) const;

    // Statements.
    bool parseBlock();
    bool parseStatement();
    void parseLocal();
    void parseSet();
    void parseCallStatement();
    bool parseIf();
    bool parseLoop();
    bool tooDeep(const Token& open);
    void parseExitwhen();
    void parseReturn();
    bool closerMatches(Tok closer) const;

    // Expressions.
    ExprInfo parseExpr();
    ExprInfo parseOr();
    ExprInfo parseEq();
    ExprInfo parseRel();
    ExprInfo parseNot();
    ExprInfo parseSum();
    ExprInfo parseProduct();
    ExprInfo parseSigned();
    ExprInfo parsePrimary();
    ExprInfo parseCall(const Token& name);
    ExprInfo parseVariable(const Token& name);
    ExprInfo parseCodeRef();
    ExprInfo fail(std::uint32_t at) { return {kUnknown, at, at, -1, false}; }
    void checkBoolean(const ExprInfo& e, Rule rule, std::string_view what);
    void checkAssign(const ExprInfo& e, TypeId target, Rule rule, std::string_view what);

    // Post-passes over the raw tokens.
    void lexicalDiagnostics();
    void tokenChecks();
    void detectDialect();
    Switches switchesAt(std::uint32_t offset) const
    {
        return offset >= m_fnSwitchFrom ? m_fnSwitches : m_ctx.fileSwitches;
    }

    ChunkInput& m_in;
    PassContext& m_ctx;
    std::shared_ptr<ChunkResult> m_out;
    ChunkResult::Draft& m_d;
    std::span<const Token> m_toks; // without comments: the input's own when it has none
    std::vector<Token> m_filtered;
    std::size_t m_i = 0;
    Switches m_sw;
    Switches m_fnSwitches;
    std::uint32_t m_fnSwitchFrom = 0xFFFFFFFFu;
    bool m_failed = false;

    // The function being checked.
    std::int64_t m_fn = -1;
    std::int64_t m_fnId = -1;
    TypeId m_returns = kNothing;
    bool m_fnConstant = false;
    std::vector<std::uint32_t> m_locals; // records of parameters and locals in scope
    std::vector<std::uint8_t> m_localSet;
    std::vector<std::uint32_t> m_setGlobals;
    std::vector<OpenBlock> m_blocks;
    bool m_unwinding = false;
    bool m_sawStatement = false;
    std::uint32_t m_loopDepth = 0;
    Where m_where = Where::TopLevel;
    bool m_lastTopIsReturn = false;
    ExprInfo m_lastTopReturn;
    std::uint32_t m_lastTopReturnToken = 0;
    std::vector<std::string_view> m_laterGlobals; // names the globals block declares further down
    std::vector<ExprInfo> m_args;
    std::uint32_t m_exprDepth = 0;
    // Counts one level of expression nesting while it lives; false once too deep.
    struct Nest
    {
        ChunkChecker& c;
        explicit Nest(ChunkChecker& checker) : c(checker) { ++c.m_exprDepth; }
        ~Nest() { --c.m_exprDepth; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
        bool tooDeep()
        {
            if (c.m_exprDepth <= kMaxNesting)
                return false;
            c.syntax(Rule::S0, c.peek(),
                     "expressions nested deeper than 200 levels are not supported");
            return true;
        }
    };
};

} // namespace jass::detail

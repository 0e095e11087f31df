// Internal: the parser and checker of one chunk. It reads the chunk's tokens once, from top to
// bottom, as the chunk source lexes them, checking each rule as soon as what it needs is known;
// its parts live in CheckDeclarations.cpp, CheckStatements.cpp, CheckExpressions.cpp and
// CheckChunk.cpp.
#pragma once

#include "Chunk.h"
#include "ChunkSource.h"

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
    Token token; // the opening keyword
};

struct ExprInfo
{
    TypeId type = kUnknown;
    Token first; // its first and last tokens
    Token last;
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
    // Checks the chunks `source` begins, each into a fresh result of its own, or all into
    // `wholeFile` (a whole file's, with its own draft). One checker serves a pass, so that its
    // tables keep their room from chunk to chunk.
    ChunkChecker(ChunkSource& source, PassContext& context, std::shared_ptr<ChunkResult> wholeFile)
        : m_src(source), m_ctx(context), m_shared(wholeFile != nullptr),
          m_wholeFile(std::move(wholeFile)), m_d(m_shared ? *m_wholeFile->draft : context.draft)
    {
    }

    // Checks the chunk the source has just begun.
    std::shared_ptr<ChunkResult> check();

private:
    // Tokens: the current one and a few ahead, read from the source as they are asked for. A
    // token kept for later is kept as a copy.
    static constexpr std::size_t kWindow = 8;
    const Token& peek(std::size_t ahead = 0)
    {
        while (m_have <= ahead) {
            m_src.next(m_window[(m_head + m_have) % kWindow]);
            ++m_have;
        }
        return m_window[(m_head + ahead) % kWindow];
    }
    Tok kind(std::size_t ahead = 0) { return peek(ahead).kind; }
    bool at(Tok k) { return kind() == k; }
    bool atLineEnd() { return at(Tok::Newline) || at(Tok::End); }
    std::string_view text(const Token& t) const { return m_text.substr(t.offset, t.length); }
    void advance()
    {
        const Token& t = peek();
        if (t.kind == Tok::End)
            return;
        m_consumedEnd = t.end();
        if (m_tokenChecks)
            tokenCheck(t);
        if (m_hashingHeader)
            hashHeaderToken(t);
        m_head = (m_head + 1) % kWindow;
        --m_have;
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
    // Declares a global whose name's reference was added already (at `id`, the next one).
    std::uint32_t declareGlobal(SymKind kind, const Token& name, TypeId type, std::uint8_t flags);
    void addRef(const Token& t, std::uint32_t symbol)
    {
        if (m_ctx.settings.navigation)
            m_d.addRef(t.offset, symbol);
    }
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
    void resolveLaterGlobals();
    void parseNative();
    std::uint32_t parseParams(std::uint32_t owner);
    void parseFunction();
    Switches annotationSwitches() const;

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
    ExprInfo parseBinary(int level);
    ExprInfo parseOperand(int level);
    ExprInfo combine(Tok op, const ExprInfo& l, const ExprInfo& r);
    ExprInfo parseSigned();
    ExprInfo parsePrimary();
    ExprInfo parseCall(const Token& name);
    ExprInfo parseVariable(const Token& name);
    ExprInfo parseCodeRef();
    ExprInfo fail(const Token& at) { return {kUnknown, at, at, -1, false}; }
    void checkBoolean(const ExprInfo& e, Rule rule, std::string_view what);
    void checkAssign(const ExprInfo& e, TypeId target, Rule rule, std::string_view what);

    void hashHeaderToken(const Token& t)
    {
        if (t.kind == Tok::Newline) {
            m_hashingHeader = false;
            return;
        }
        for (char c : text(t))
            m_headerHash = (m_headerHash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        m_headerHash = (m_headerHash ^ 0x20) * 1099511628211ull;
    }
    // Checks of single tokens (O6, O7, O8), and the lexer's findings.
    void tokenCheck(const Token& t);
    void lexicalDiagnostic(const LexDiag& d);
    Switches switchesAt(std::uint32_t offset) const
    {
        return offset >= m_fnSwitchFrom ? m_fnSwitches : m_ctx.fileSwitches;
    }

    void reset();
    std::shared_ptr<ChunkResult> run();

    ChunkSource& m_src;
    PassContext& m_ctx;
    bool m_shared;
    std::shared_ptr<ChunkResult> m_wholeFile;
    std::shared_ptr<ChunkResult> m_out;
    ChunkResult::Draft& m_d;
    std::string_view m_text; // from the chunk's start
    std::array<Token, kWindow> m_window{};
    std::size_t m_head = 0;
    std::size_t m_have = 0;
    std::uint32_t m_consumedEnd = 0; // the end of the last token advanced over
    bool m_tokenChecks = false;
    bool m_hashingHeader = false;
    std::uint64_t m_headerHash = 0;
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
    std::uint32_t m_lastTopReturnOffset = 0xFFFFFFFFu;
    // In a globals block: the globals it declared so far, and reads of names not declared yet,
    // which are I3 when the block declares them further down and N1 otherwise.
    std::size_t m_blockFirstGlobal = 0;
    std::vector<Token> m_earlyReads;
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

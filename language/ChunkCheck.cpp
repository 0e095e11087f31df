// Parses and checks one chunk in a single forward pass: declarations, statements, expressions
// and every rule of the language that a chunk can see on its own.
#include "Chunk.h"

#include "Environment.h"
#include "JassLexicon.h"

#include <algorithm>
#include <array>
#include <span>

namespace jass::detail {

namespace {

using namespace std::string_view_literals;

// parseCall compares a callee's name with these letter for letter while m_where is GlobalInit, and
// a match gives G1. The search is linear, so the order of the entries does not matter.
constexpr std::array<std::string_view, 8> kUnsafeInGlobals = {
    "OrderId"sv,     "OrderId2String"sv,   "UnitId2String"sv,     "GetObjectName"sv,
    "CreateQuest"sv, "CreateMultiboard"sv, "CreateLeaderboard"sv, "CreateRegion"sv,
};

// detectDialect treats the words that begin with "end" as closers and the rest as openers, and
// expects different tokens after each group. A new closer therefore has to keep the "end" prefix.
// The table is searched linearly and needs no order.
constexpr std::array<std::string_view, 13> kDialectWords = {
    "library"sv,      "library_once"sv, "endlibrary"sv, "scope"sv,     "endscope"sv,
    "struct"sv,       "endstruct"sv,    "method"sv,     "endmethod"sv, "interface"sv,
    "endinterface"sv, "module"sv,       "endmodule"sv,
};

// The messages of C4 and O7 spell out 31 and 3958 as text, so a change to either constant has to
// be made in its message too. Both limits are inclusive: 31 arguments pass and 32 are reported.
constexpr std::uint32_t kMaxCallArguments = 31;
constexpr std::size_t kMaxNameLength = 3958;

// Returns kUnknown for a name that is not built in, which parseTypeRef takes as the signal to look
// in the symbol table. "nothing" is absent because it arrives as its own token kind and is handled
// by the header parsers.
TypeId BuiltinType(std::string_view name)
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

// Keeps messages short: a name of 100 bytes is shown as its first 80 and an ellipsis, while one of
// exactly 80 is shown whole.
std::string Quote(std::string_view s)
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

std::string_view BlockName(BlockKind k)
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

// One entry of the stack that pairs closers with openers. The opener is kept as a token index so
// that a message about an unclosed block can point back at it.
struct OpenBlock
{
    BlockKind kind;
    std::uint32_t token; // index of the opening keyword
};

// The result of every expression parser: a type plus the span of tokens it came from, which
// becomes the underlined range of a message. Results are built as {type, first, last, codeRef,
// stringLiteral}, so reordering the fields would silently change their meaning. A type of kUnknown
// means an error was already reported or nothing is known, and the type checks let it pass so that
// one mistake does not set off a chain of messages.
struct ExprInfo
{
    TypeId type = kUnknown;
    std::uint32_t first = 0; // token indices
    std::uint32_t last = 0;
    // Holds -1 when the expression is not a direct code reference or its name did not resolve.
    // Operators, signs and parentheses reset it, so parseCall's check on Filter and Condition sees
    // a bare `function f` and nothing wrapped around it.
    std::int64_t codeRef = -1; // `function f`: f's global id
    bool stringLiteral = false;
};

// Tells parseVariable and parseCall which rules apply to a read or a call. The parsers of
// initialisers set it just before parseExpr and put it back right after, so a failed expression
// cannot leave the wrong setting behind.
enum class Where : std::uint8_t
{
    TopLevel,
    GlobalInit,
    LocalInit,
    Body
};

// A recursive descent parser that checks while it parses and builds no tree: records, references
// and diagnostics go straight into m_out. The cursor and the function state are not reset by run,
// so an object serves for a single chunk. The input is held by reference and names are kept as
// views into its text, so it has to outlive the checker.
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
    // Works by pointer distance, so the argument must be a reference into m_toks and not a copy.
    // Such references stay valid during parsing because run finishes filling the vector before the
    // first one is taken.
    std::uint32_t index(const Token& t) const
    {
        return static_cast<std::uint32_t>(&t - m_toks.data());
    }
    // Stays on the last token instead of running off the end. A loop that advances must therefore
    // test for End itself, or it would spin there forever.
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
    void syntax(Rule rule, const Token& t, std::string message);
    void unexpected(const Token& t, std::string_view wanted);
    void skipLine();
    void expectLineEnd();
    // Ends a line in either state: after a syntax error the rest is skipped, otherwise leftover
    // tokens are reported. Clearing m_failed lets the next line report its own errors. Do not call
    // this after skipLine, which has already consumed the newline, or the following line would be
    // lost too.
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
    // A reference holds either a global id or kLocalBit combined with a record index of this
    // chunk. Callers set the bit themselves, so leaving it out would make a local look like the
    // global with the same number.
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
    // Unknown counts as numeric, so an operand that already failed does not cause a second
    // message. Code that has to choose a result type must test for kUnknown before it asks this.
    bool numeric(TypeId t) const
    {
        const TypeId r = root(t);
        return r == kInteger || r == kReal || r == kUnknown;
    }
    // Type ids from kFirstDeclared upwards are a global id plus that offset, so subtracting it
    // gives back the symbol whose name is the type's name.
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
    // Gives the switches in force at a place in the text, for checks that run after parsing. Text
    // above the function header, including its annotation lines, still follows the file's
    // switches. In a chunk of declarations m_fnSwitchFrom keeps its largest value, so the file's
    // switches apply there.
    Switches switchesAt(std::uint32_t offset) const
    {
        return offset >= m_fnSwitchFrom ? m_fnSwitches : m_ctx.fileSwitches;
    }

    ChunkInput& m_in;
    PassContext& m_ctx;
    // Must stay declared before m_d, which the constructor binds to this object's draft. Members
    // are initialised in declaration order, so swapping the two would follow a pointer that is not
    // set yet.
    std::shared_ptr<ChunkResult> m_out;
    ChunkResult::Draft& m_d;
    std::vector<Token> m_toks; // without comments
    std::size_t m_i = 0;
    // The switches that report consults to decide whether a message is kept. They have to match
    // the text being checked, so the parsers and tokenChecks set them before reporting.
    Switches m_sw;
    Switches m_fnSwitches;
    std::uint32_t m_fnSwitchFrom = 0xFFFFFFFFu;
    // True after a syntax error on the current line. While it is set, syntax and unexpected stay
    // silent and the expression parsers return early, which limits a broken line to one syntax
    // message.
    bool m_failed = false;

    // The function being checked.
    std::int64_t m_fn = -1;
    std::int64_t m_fnId = -1;
    TypeId m_returns = kNothing;
    bool m_fnConstant = false;
    std::vector<std::uint32_t> m_locals; // records of parameters and locals in scope
    // Runs parallel to m_locals: entry i is 1 once local i may be read. Both vectors have to grow
    // and be cleared together. Parameters and arrays start at 1. Assignments are noted in text
    // order without regard to branches, so a set inside an 'if' also counts for the lines after
    // it.
    std::vector<std::uint8_t> m_localSet;
    // Global ids this function has assigned so far, in text order. The list may hold duplicates,
    // because it is only searched for membership by the O4 check.
    std::vector<std::uint32_t> m_setGlobals;
    std::vector<OpenBlock> m_blocks;
    // Set once a block has been reported as unclosed and the parser is backing out to the block
    // that the closer belongs to. It stops the blocks in between from being reported as well, and
    // the matching block clears it.
    bool m_unwinding = false;
    bool m_sawStatement = false;
    std::uint32_t m_loopDepth = 0;
    Where m_where = Where::TopLevel;
    // These three fields serve R3 when kReturnBug is on. parseReturn notes the last return whose
    // expression parsed, at whatever depth. parseBlock then checks by token index whether that is
    // the return it has just handled at the top level of the function.
    bool m_lastTopIsReturn = false;
    ExprInfo m_lastTopReturn;
    std::uint32_t m_lastTopReturnToken = 0;
    std::vector<std::string_view> m_laterGlobals; // names the globals block declares further down
    // One stack shared by all calls being parsed. Each call owns the part above the size it found
    // on entry.
    std::vector<ExprInfo> m_args;
};

// ---------------------------------------------------------------------------------------------
// Reporting

std::uint32_t ChunkChecker::firstLineLength(const Token& t) const
{
    const std::string_view s = text(t);
    const std::size_t cut = s.find_first_of("\r\n");
    return static_cast<std::uint32_t>(cut == std::string_view::npos ? s.size() : cut);
}

// The switches in m_sw can drop a message, so callers cannot assume that one was added. The range
// runs from the first token to the end of the second if both are on one line, otherwise to the end
// of the first. With `from` at offset 10, column 5, and a three-byte `to` at offset 18, the length
// is 18 + 3 - 10 = 11 and the end column 16.
void ChunkChecker::report(Rule rule, const Token& from, const Token& to, std::string message,
                          std::int64_t relatedLine)
{
    if (!m_sw.reports(RuleClass(rule)))
        return;
    ChunkDiag d;
    d.line = from.line;
    d.column = from.column;
    std::uint32_t len = firstLineLength(from);
    if (to.line == from.line && to.offset >= from.offset)
        len = to.offset + firstLineLength(to) - from.offset;
    // A newline token has no length before its line break and an added End token has none at all,
    // so at least one column is marked.
    d.endColumn = from.column + std::max<std::uint32_t>(len, 1);
    d.rule = rule;
    d.message = std::move(message);
    d.relatedLine = relatedLine;
    m_out->extra().diags.push_back(std::move(d));
}

// Marks the message as resting on a name that was not found and stores where that name is. The
// count is compared first because report may have dropped the message, and back() would then be an
// unrelated diagnostic or an empty vector's end.
void ChunkChecker::reportUnresolved(Rule rule, const Token& name, std::string message)
{
    const std::size_t before = m_out->extra().diags.size();
    report(rule, name, std::move(message));
    if (m_out->extra().diags.size() > before) {
        auto& d = m_out->extra().diags.back();
        d.unresolved = true;
        d.nameOffset = name.offset;
        d.nameLength = name.length;
    }
}

void ChunkChecker::syntax(Rule rule, const Token& t, std::string message)
{
    if (m_failed)
        return;
    report(rule, t, std::move(message));
    // Set even if the switches dropped the message: the line could not be parsed either way, and
    // the callers must stop reading it.
    m_failed = true;
}

// Turns a wrong token into the most helpful message: '=' where '==' was meant, a stray ')', or a
// keyword that belongs on its own line, and otherwise a plain "expected, found". The specific
// cases have to come first because the general one accepts every token.
void ChunkChecker::unexpected(const Token& t, std::string_view wanted)
{
    if (m_failed)
        return;
    if (t.kind == Tok::Assign) {
        syntax(Rule::S7, t, "a single '=' inside an expression: compare with '=='");
        return;
    }
    if (t.kind == Tok::RParen) {
        syntax(Rule::S8, t, "')' without a matching '('");
        return;
    }
    if (IsLineStartKeyword(t.kind) && !t.atLineStart()) {
        syntax(Rule::L10, t,
               "'" + std::string(TokenSpelling(t.kind)) + "' must start its own line");
        return;
    }
    // Names, and kinds from Tok::And onwards, are shown as they stand in the source, and the
    // others by a fixed spelling. The comparison depends on the order of the Tok enumeration, so a
    // new kind must be placed on the proper side.
    std::string found = t.kind == Tok::Name || t.kind >= Tok::And
                            ? Quote(text(t))
                            : std::string(TokenSpelling(t.kind));
    syntax(Rule::S0, t, "expected " + std::string(wanted) + ", found " + found);
}

// Consumes the newline as well, so afterwards the cursor is at the start of the next line or at
// End.
void ChunkChecker::skipLine()
{
    while (!atLineEnd())
        advance();
    if (at(Tok::Newline))
        advance();
}

void ChunkChecker::expectLineEnd()
{
    if (at(Tok::Newline)) {
        advance();
        return;
    }
    if (at(Tok::End))
        return;
    unexpected(peek(), "the end of the line");
    skipLine();
}

// ---------------------------------------------------------------------------------------------
// Symbols

std::uint32_t ChunkChecker::addRecord(SymKind kind, const Token& name, TypeId type,
                                      std::uint8_t flags)
{
    SymbolRecord r;
    r.nameOffset = name.offset;
    r.nameLength = name.length;
    r.type = type;
    r.kind = kind;
    r.flags = flags;
    m_d.symbols.push_back(r);
    return static_cast<std::uint32_t>(m_d.symbols.size() - 1);
}

// Creates a record and a global id even for a duplicate or a built-in name, so the rest of the
// declaration has something to work on. Only a new name enters the name table, so after a
// duplicate lookups still find the first declaration. The caller must resolve types and
// initialisers first if they should not see this name.
std::uint32_t ChunkChecker::declareGlobal(SymKind kind, const Token& name, TypeId type,
                                          std::uint8_t flags)
{
    const std::uint32_t rec = addRecord(kind, name, type, flags);
    // Read before the push below, so that it is the id of the entry about to be added. parseNative
    // and parseFunction use it right away to get back to the record.
    const std::uint32_t id = m_ctx.nextId();
    m_ctx.fileGlobals.push_back({m_out.get(), rec, kOpenFile});
    m_d.globalRecords.push_back(rec);
    const std::string_view n = text(name);
    if (lexicon::IsBuiltinType(n)) {
        report(Rule::N5, name, Quote(n) + " is a built-in type and cannot be declared again");
    } else if (const std::int64_t old = m_ctx.lookup(n); old >= 0) {
        // Indexed by the numeric value of SymKind, so the words have to stay in the same order as
        // that enumeration.
        static constexpr std::array<std::string_view, 6> kinds = {"type",     "global",    "native",
                                                                  "function", "parameter", "local"};
        const auto k = static_cast<std::size_t>(grec(static_cast<std::uint32_t>(old)).kind);
        report(Rule::N5, name, Quote(n) + " is already declared as a " + std::string(kinds[k]));
    } else {
        m_ctx.names->insert(n, id);
        m_d.symbols[rec].flags |= SymbolRecord::kInNameTable;
    }
    addRef(name, id);
    return id;
}

// Returns a position in m_locals, which also fits m_localSet, and not a record index. The search
// starts with the newest entry. For a match in the last of three entries, base() is the end of the
// vector and 3 - 1 gives position 2.
std::int64_t ChunkChecker::findLocal(std::string_view name) const
{
    for (auto it = m_locals.rbegin(); it != m_locals.rend(); ++it)
        if (m_out->name(m_d.symbols[*it]) == name)
            return static_cast<std::int64_t>(it.base() - m_locals.begin() - 1);
    return -1;
}

// A declaration's name token: reports keywords in its place and returns whether it is a name.
bool ChunkChecker::checkDeclName(const Token& t, std::string_view what)
{
    if (t.kind == Tok::Name)
        return true;
    if (t.kind == Tok::Type || t.kind == Tok::Alias)
        syntax(Rule::L9, t,
               "'" + std::string(TokenSpelling(t.kind)) + "' cannot be used as a name");
    else
        unexpected(t, what);
    return false;
}

// Sets m_failed only if there is no name at all. An undeclared name, or one that is not a type, is
// reported and yields kUnknown, so the caller goes on to declare the variable and later uses of it
// do not look undeclared.
TypeId ChunkChecker::parseTypeRef(bool inFunctionScope)
{
    const Token& t = peek();
    if (t.kind != Tok::Name) {
        unexpected(t, "a type name");
        return kUnknown;
    }
    advance();
    const std::string_view n = text(t);
    // The type is still resolved after this message, since findLocal is used here just to notice
    // the clash and not to choose a meaning.
    if (inFunctionScope && findLocal(n) >= 0)
        report(Rule::N8, t,
               Quote(n) + " names a parameter or local here and can no longer be used as a type");
    if (const TypeId b = BuiltinType(n); b != kUnknown)
        return b;
    const std::int64_t id = m_ctx.lookup(n);
    if (id < 0) {
        reportUnresolved(Rule::N3, t, "undeclared type " + Quote(n));
        return kUnknown;
    }
    const auto gid = static_cast<std::uint32_t>(id);
    addRef(t, gid);
    if (grec(gid).kind != SymKind::Type) {
        report(Rule::N3, t, Quote(n) + " is not a type");
        return kUnknown;
    }
    return TypeOfSymbol(gid);
}

void ChunkChecker::declareLocal(SymKind kind, const Token& nameTok, TypeId type, std::uint8_t flags)
{
    const std::string_view n = text(nameTok);
    // The record is made before the checks on the name. A rejected parameter therefore still
    // occupies its place among the function's parameters, and calls go on matching arguments to
    // the right types. What a rejected name loses is its entry in m_locals, so an earlier
    // parameter or local of that name stays the one found.
    const std::uint32_t rec = addRecord(kind, nameTok, type, flags);
    m_d.symbols[rec].aux = static_cast<std::uint32_t>(m_fn);
    addRef(nameTok, kLocalBit | rec);
    const char* what = kind == SymKind::Parameter ? "parameter" : "local";
    if (lexicon::IsBuiltinType(n)) {
        report(Rule::N7, nameTok,
               std::string("a ") + what + " cannot be named after the built-in type " + Quote(n));
        return;
    }
    if (findLocal(n) >= 0) {
        report(Rule::N6, nameTok, Quote(n) + " is already a parameter or local of this function");
        return;
    }
    // Looks in the global table without treating a hit as an error in itself: hiding a global is
    // allowed, and the message depends on the switch.
    if (m_sw.has(Switches::kShadow)) {
        if (const std::int64_t g = m_ctx.lookup(n); g >= 0)
            report(Rule::O3, nameTok,
                   std::string("the ") + what + " " + Quote(n) + " hides a global name");
    }
    m_locals.push_back(rec);
    m_localSet.push_back(kind == SymKind::Parameter || (flags & SymbolRecord::kArray) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Types

TypeId ChunkChecker::root(TypeId t) const
{
    for (int depth = 0; t >= kFirstDeclared && depth < 4096; ++depth)
        t = grec(t - kFirstDeclared).type;
    return t >= kFirstDeclared ? kUnknown : t;
}

// Climbs from f towards its base and succeeds when it meets t, so it holds from child to parent
// and not the other way. A type counts as a subtype of itself. Integer and real are unrelated
// here; assignable adds that conversion.
bool ChunkChecker::isSubtype(TypeId f, TypeId t) const
{
    for (int depth = 0; depth < 4096; ++depth) {
        if (f == t)
            return true;
        if (f < kFirstDeclared)
            return false;
        f = grec(f - kFirstDeclared).type;
    }
    return false;
}

// Decides whether a value of type f may go into a place of type t. Beyond subtypes it lets integer
// become real but not the reverse, and null go anywhere except into a boolean. The order matters:
// unknown is accepted before nothing is refused, so an earlier error stays quiet.
bool ChunkChecker::assignable(TypeId f, TypeId t) const
{
    if (f == kUnknown || t == kUnknown)
        return true;
    if (f == kNothing || t == kNothing)
        return false;
    if (isSubtype(f, t))
        return true;
    const TypeId rt = root(t);
    if (f == kNull)
        return rt != kBoolean;
    const TypeId rf = root(f);
    if (rf == kUnknown || rt == kUnknown)
        return true;
    if (rf == kInteger && (rt == kInteger || rt == kReal))
        return true;
    // Types with the same built-in base may be mixed, except for handles. There the subtype test
    // above has already had its say, so assigning a parent handle type to a child type is refused.
    return rf == rt && rf != kHandle;
}

// Stricter than assignable: an integer does not fit a function returning real, and null fits
// string and handle types but not integer, real, boolean or code. Use this for returned values and
// assignable for the other places.
bool ChunkChecker::returnCompatible(TypeId f, TypeId t) const
{
    if (f == kUnknown || t == kUnknown)
        return true;
    if (f == kNothing)
        return false;
    if (isSubtype(f, t))
        return true;
    const TypeId rt = root(t);
    if (f == kNull)
        return rt == kString || rt == kHandle || rt == kUnknown;
    return root(f) == kUnknown || rt == kUnknown;
}

// ---------------------------------------------------------------------------------------------
// Declarations

void ChunkChecker::parseDeclarations()
{
    while (!at(Tok::End)) {
        m_failed = false;
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Newline:
            advance();
            break;
        case Tok::Type:
            parseTypeDecl();
            break;
        case Tok::Globals:
            parseGlobals();
            break;
        case Tok::Native:
            parseNative();
            break;
        case Tok::Constant:
            if (kind(1) == Tok::Native) {
                parseNative();
            } else {
                syntax(Rule::S0, t,
                       "'constant' outside a globals block must be followed by 'native' or "
                       "'function'");
                skipLine();
            }
            break;
        case Tok::Set:
        case Tok::Call:
        case Tok::If:
        case Tok::Loop:
        case Tok::Return:
        case Tok::Exitwhen:
        case Tok::Local:
        case Tok::Debug:
        case Tok::Else:
        case Tok::Elseif:
            syntax(Rule::S1, t, "'" + std::string(TokenSpelling(t.kind)) + "' outside a function");
            skipLine();
            break;
        case Tok::Endif:
        case Tok::Endloop:
        case Tok::Endfunction:
        case Tok::Endglobals:
            syntax(Rule::S11, t,
                   "'" + std::string(TokenSpelling(t.kind)) + "' without an open block");
            skipLine();
            break;
        default:
            unexpected(t, "a declaration");
            skipLine();
            break;
        }
    }
}

void ChunkChecker::parseTypeDecl()
{
    advance();
    const Token& name = peek();
    if (!checkDeclName(name, "a type name")) {
        skipLine();
        return;
    }
    advance();
    if (!at(Tok::Extends)) {
        unexpected(peek(), "'extends'");
        skipLine();
        return;
    }
    advance();
    // The parent is looked up before the new name is declared, so `type a extends a` reports an
    // undeclared type instead of building a type that is its own parent.
    const TypeId parent = parseTypeRef(false);
    if (!m_failed)
        declareGlobal(SymKind::Type, name, parent, 0);
    finishLine();
}

// Reports a second globals block but still parses it, so that its names become known. globalsSeen
// lives in the shared context and so carries over to the chunks that are checked after this one.
void ChunkChecker::parseGlobals()
{
    const Token& open = peek();
    if (m_ctx.globalsSeen)
        report(Rule::S15, open, "a file may hold only one globals block");
    m_ctx.globalsSeen = true;
    m_out->hasGlobalsBlock = true;
    advance();
    if (!atLineEnd()) {
        syntax(Rule::S18, peek(), "'globals' must end its line");
        skipLine();
    } else {
        advance();
    }
    m_failed = false;
    // Names declared further down the block: reading them early is I3, not an unknown name.
    m_laterGlobals.clear();
    // Collects names without parsing: a name counts if a type name or 'array' comes before it and
    // '=' or a line end follows. In `integer n = m`, n qualifies and m does not, because '='
    // stands before it. The scan goes no further than 'endglobals' or the end of the tokens.
    for (std::size_t j = m_i; j < m_toks.size() && m_toks[j].kind != Tok::Endglobals; ++j) {
        const Token& t = m_toks[j];
        if (t.kind == Tok::Name && j > 0 && j + 1 < m_toks.size() &&
            (m_toks[j - 1].kind == Tok::Name || m_toks[j - 1].kind == Tok::Array) &&
            (m_toks[j + 1].kind == Tok::Assign || m_toks[j + 1].kind == Tok::Newline))
            m_laterGlobals.push_back(text(t));
    }
    // parseVariable uses a binary search on this list, so it has to be sorted before the first
    // initialiser is parsed.
    std::sort(m_laterGlobals.begin(), m_laterGlobals.end());
    for (;;) {
        m_failed = false;
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Newline:
            advance();
            continue;
        case Tok::Endglobals:
            advance();
            finishLine();
            m_laterGlobals.clear();
            return;
        // These tokens cannot continue the block, so it is taken as unclosed. They are left
        // unread, and parseDeclarations then handles them as ordinary declarations. At the end of
        // the text the message is placed on the opening keyword.
        case Tok::End:
        case Tok::Function:
        case Tok::Native:
        case Tok::Type:
        case Tok::Globals:
            // The placeholder {line} stays in the message as it is; the line number travels
            // separately in relatedLine.
            report(Rule::S11, t.kind == Tok::End ? open : t, t.kind == Tok::End ? open : t,
                   "the globals block opened on line {line} is not closed by 'endglobals'",
                   open.line);
            m_laterGlobals.clear();
            return;
        case Tok::Constant:
            if (kind(1) == Tok::Native || kind(1) == Tok::Function) {
                report(Rule::S11, t, t,
                       "the globals block opened on line {line} is not closed by 'endglobals'",
                       open.line);
                m_laterGlobals.clear();
                return;
            }
            parseGlobalDecl();
            break;
        case Tok::Name:
            parseGlobalDecl();
            break;
        default:
            unexpected(t, "a global declaration");
            skipLine();
            break;
        }
    }
}

void ChunkChecker::parseGlobalDecl()
{
    const bool isConstant = at(Tok::Constant);
    if (isConstant)
        advance();
    const TypeId type = parseTypeRef(false);
    if (m_failed) {
        skipLine();
        return;
    }
    if (at(Tok::Array)) {
        const Token& arr = peek();
        advance();
        if (isConstant)
            syntax(Rule::K5, arr, "there are no constant arrays");
        const Token& name = peek();
        if (m_failed || !checkDeclName(name, "a global name")) {
            skipLine();
            return;
        }
        advance();
        if (type == kCode)
            report(Rule::A6, name, "there are no arrays of type code");
        declareGlobal(SymKind::Global, name, type, SymbolRecord::kArray);
        if (at(Tok::Assign))
            syntax(Rule::A1, peek(), "an array cannot have an initialiser");
        finishLine();
        return;
    }
    const Token& name = peek();
    if (!checkDeclName(name, "a global name")) {
        skipLine();
        return;
    }
    advance();
    std::uint8_t flags = isConstant ? SymbolRecord::kConstant : 0;
    if (at(Tok::Assign)) {
        advance();
        // The initialiser is parsed before the name is declared below. In `integer a = a` the
        // second a is therefore not found in the symbol table but is in m_laterGlobals, so it is
        // reported as I3 and not as an unknown name.
        m_where = Where::GlobalInit;
        const ExprInfo e = parseExpr();
        m_where = Where::TopLevel;
        if (!m_failed)
            checkAssign(e, type, Rule::T1, "the initialiser");
        // Set even if the expression failed, so that later reads of this global are not also
        // reported as lacking an initialiser.
        flags |= SymbolRecord::kInitialised;
    } else if (atLineEnd()) {
        if (isConstant)
            report(Rule::K1, name, "the constant " + Quote(text(name)) + " needs an initialiser");
    } else {
        syntax(Rule::S17, peek(), "'=' is missing before the initialiser");
    }
    declareGlobal(SymKind::Global, name, type, flags);
    finishLine();
}

// Adds one record per parameter, and nothing else adds records in between, so the parameters lie
// side by side in m_d.symbols. Callers store the first index in aux before this call, and
// parseCall finds parameter p at aux + p. An error ends the list early, and the count covers those
// read so far.
std::uint32_t ChunkChecker::parseParams(std::uint32_t owner)
{
    std::uint32_t count = 0;
    if (at(Tok::Nothing)) {
        advance();
        return 0;
    }
    for (;;) {
        const TypeId type = parseTypeRef(true);
        if (m_failed)
            return count;
        if (at(Tok::Array)) {
            syntax(Rule::A5, peek(), "parameters cannot be arrays");
            return count;
        }
        const Token& name = peek();
        if (!checkDeclName(name, "a parameter name"))
            return count;
        advance();
        declareLocal(SymKind::Parameter, name, type, SymbolRecord::kInitialised);
        m_d.symbols.back().aux = owner;
        ++count;
        if (!at(Tok::Comma))
            return count;
        advance();
    }
}

void ChunkChecker::parseNative()
{
    m_sw = m_ctx.fileSwitches;
    const bool isConstant = at(Tok::Constant);
    if (isConstant)
        advance();
    const Token& kw = peek();
    advance();
    if (m_ctx.functionSeen)
        report(Rule::S16, kw, "a native must be declared before the file's first function");
    const Token& name = peek();
    if (!checkDeclName(name, "a native name")) {
        skipLine();
        return;
    }
    advance();
    // Declared before the header is read, with nothing as a provisional return type. The real type
    // is filled in once 'returns' has been parsed, so a broken header still leaves a usable
    // symbol.
    const std::uint32_t id =
        declareGlobal(SymKind::Native, name, kNothing, isConstant ? SymbolRecord::kConstant : 0);
    const std::uint32_t rec = m_ctx.entry(id).record;
    m_fn = rec;
    m_locals.clear();
    m_localSet.clear();
    std::uint32_t params = 0;
    if (!at(Tok::Takes)) {
        unexpected(peek(), "'takes'");
    } else {
        advance();
        // The next record to be added will be the first parameter, so its index is the current
        // size. This has to be stored before parseParams runs.
        m_d.symbols[rec].aux = static_cast<std::uint32_t>(m_d.symbols.size());
        params = parseParams(rec);
    }
    m_d.symbols[rec].paramCount = params;
    if (!m_failed) {
        if (at(Tok::Return)) {
            syntax(Rule::S9, peek(), "write 'returns', not 'return', in a declaration");
        } else if (!at(Tok::Returns)) {
            unexpected(peek(), "'returns'");
        } else {
            advance();
            if (at(Tok::Nothing))
                advance();
            else
                m_d.symbols[rec].type = parseTypeRef(true);
        }
    }
    // A native has no body, so its parameters go out of scope here. Otherwise their names would
    // clash with those of the next native in the same chunk.
    m_locals.clear();
    m_localSet.clear();
    m_fn = -1;
    finishLine();
}

// Walks upwards over pairs of an annotation and the newline after it, which is why it steps by two
// and needs the raw tokens: m_toks no longer holds annotations. A blank line or another token ends
// the run. The walk gathers the lines bottom-up, so they are then applied in reverse.
Switches ChunkChecker::annotationSwitches(std::size_t headerRaw) const
{
    // Consecutive `//#` lines directly above the header, read top-down.
    std::size_t j = headerRaw;
    std::vector<std::size_t> lines;
    while (j >= 2 && m_in.tokens[j - 1].kind == Tok::Newline &&
           m_in.tokens[j - 2].kind == Tok::Annotation && m_in.tokens[j - 2].atLineStart()) {
        lines.push_back(j - 2);
        j -= 2;
    }
    Switches s = m_ctx.fileSwitches;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const Token& a = m_in.tokens[*it];
        // Drops the three characters of `//#`; the loop then applies the words between blanks one
        // by one, from left to right. A trailing carriage return counts as a blank, so it does not
        // become part of the last word.
        std::string_view words = m_in.text.substr(a.offset + 3, a.length - 3);
        while (!words.empty()) {
            const std::size_t b = words.find_first_not_of(" \t\r");
            if (b == std::string_view::npos)
                break;
            words.remove_prefix(b);
            const std::size_t e = words.find_first_of(" \t\r");
            s.apply(words.substr(0, e));
            words.remove_prefix(e == std::string_view::npos ? words.size() : e);
        }
    }
    return s;
}

void ChunkChecker::parseFunction()
{
    while (at(Tok::Newline))
        advance();
    // Finds the header in the raw tokens by offset, because m_i counts positions in m_toks, where
    // comments and annotations are left out.
    std::size_t headerRaw = 0;
    while (headerRaw < m_in.tokens.size() && m_in.tokens[headerRaw].offset < peek().offset)
        ++headerRaw;
    // The switches have to be in place before the header is parsed, since errors in the header are
    // reported under them as well.
    m_fnSwitches = annotationSwitches(headerRaw);
    m_fnSwitchFrom = peek().offset;
    m_sw = m_fnSwitches;
    m_ctx.functionSeen = true;

    const std::uint32_t headerStart = static_cast<std::uint32_t>(m_i);
    m_fnConstant = at(Tok::Constant);
    if (m_fnConstant)
        advance();
    const Token& kw = peek();
    advance();
    // The function is the bottom entry of the block stack. parseBlock relies on this: a stack of
    // size one means the top level of the body, and back() is valid whenever a block is found to
    // be open.
    m_blocks.push_back({BlockKind::Function, index(kw)});
    const Token& name = peek();
    std::int64_t rec = -1;
    if (checkDeclName(name, "a function name")) {
        advance();
        // The function's own name is known from here on, so the body can call it recursively. Its
        // return type is filled in below, before the body is parsed.
        m_fnId = declareGlobal(SymKind::Function, name, kNothing,
                               m_fnConstant ? SymbolRecord::kConstant : 0);
        rec = m_ctx.entry(static_cast<std::uint32_t>(m_fnId)).record;
        m_fn = rec;
        if (!at(Tok::Takes)) {
            unexpected(peek(), "'takes'");
        } else {
            advance();
            m_d.symbols[static_cast<std::size_t>(rec)].aux =
                static_cast<std::uint32_t>(m_d.symbols.size());
            const std::uint32_t params = parseParams(static_cast<std::uint32_t>(rec));
            m_d.symbols[static_cast<std::size_t>(rec)].paramCount = params;
        }
        if (!m_failed) {
            if (at(Tok::Return)) {
                syntax(Rule::S9, peek(), "write 'returns', not 'return', in a function header");
            } else if (!at(Tok::Returns)) {
                unexpected(peek(), "'returns'");
            } else {
                advance();
                if (at(Tok::Nothing))
                    advance();
                else
                    m_d.symbols[static_cast<std::size_t>(rec)].type = parseTypeRef(true);
            }
        }
        m_returns = m_d.symbols[static_cast<std::size_t>(rec)].type;
    }
    // The interface that later chunks see is the header's tokens.
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t j = headerStart;
         j < m_toks.size() && m_toks[j].kind != Tok::Newline && m_toks[j].kind != Tok::End; ++j) {
        for (char c : text(m_toks[j]))
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        h = (h ^ 0x20) * 1099511628211ull;
    }
    m_out->interfaceHash = h;
    finishLine();

    m_where = Where::Body;
    m_sawStatement = false;
    m_lastTopIsReturn = false;
    const bool returns = parseBlock();
    const Token& closer = peek();
    if (closer.kind == Tok::Endfunction) {
        advance();
        // The closer is consumed here and not in parseBlock, which leaves it for the code that
        // opened the block.
        finishLine();
    } else if (!m_unwinding) {
        report(Rule::S11, kw, "the function opened here is not closed by 'endfunction'");
    }
    m_blocks.clear();
    m_unwinding = false;
    if (rec >= 0 && m_returns != kNothing) {
        if (!returns)
            report(Rule::R4, closer.kind == Tok::Endfunction ? closer : name,
                   "the function must return a value of type " + typeName(m_returns) +
                       " on every path");
        // With kReturnBug on, parseReturn does not compare types, and just the function's last
        // top-level statement is checked, if it is a return. Earlier returns of another type are
        // then accepted. With the switch off parseReturn has already checked them one by one, so
        // nothing is repeated here.
        if (m_sw.has(Switches::kReturnBug) && m_lastTopIsReturn &&
            !returnCompatible(m_lastTopReturn.type, m_returns))
            report(Rule::R3, tok(m_lastTopReturn.first), tok(m_lastTopReturn.last),
                   "cannot return " + typeName(m_lastTopReturn.type) +
                       " from a function returning " + typeName(m_returns));
    }
    // Whatever follows 'endfunction' in the chunk is reported line by line. Clearing m_failed each
    // time lets the next line speak for itself.
    while (!at(Tok::End)) {
        m_failed = false;
        unexpected(peek(), "the end of the function");
        skipLine();
    }
}

// ---------------------------------------------------------------------------------------------
// Statements

bool ChunkChecker::closerMatches(Tok closer) const
{
    BlockKind want = BlockKind::If;
    if (closer == Tok::Endloop)
        want = BlockKind::Loop;
    else if (closer == Tok::Endfunction)
        want = BlockKind::Function;
    return !m_blocks.empty() && m_blocks.back().kind == want;
}

// Parses statements until a closer and returns whether one of them returns. The closer is left
// unread for the caller. Take a loop holding an unclosed 'if' when 'endloop' comes: the 'if' block
// reports it, sets m_unwinding and returns, parseIf pops its entry, and the loop's parseBlock
// meets the same 'endloop', finds it matches and clears the flag.
bool ChunkChecker::parseBlock()
{
    bool returns = false;
    for (;;) {
        m_failed = false;
        const Token& t = peek();
        if (t.kind == Tok::End) {
            // Only the innermost open block is reported at the end of the text. The outer ones see
            // m_unwinding and return without a message.
            if (!m_unwinding) {
                const OpenBlock& b = m_blocks.back();
                report(Rule::S11, tok(b.token),
                       "the " + std::string(BlockName(b.kind)) + " opened here is not closed");
                m_unwinding = true;
            }
            return returns;
        }
        if (t.kind == Tok::Endfunction || t.kind == Tok::Endif || t.kind == Tok::Endloop ||
            t.kind == Tok::Else || t.kind == Tok::Elseif) {
            if (closerMatches(t.kind)) {
                m_unwinding = false;
                return returns;
            }
            const BlockKind want = t.kind == Tok::Endloop       ? BlockKind::Loop
                                   : t.kind == Tok::Endfunction ? BlockKind::Function
                                                                : BlockKind::If;
            // Decides who is at fault. If a block further out wants this closer, the inner one was
            // left open and has to give way. If none does, the closer is stray, so its line is
            // skipped and the current block goes on.
            const bool outer = std::any_of(m_blocks.begin(), m_blocks.end(),
                                           [&](const OpenBlock& b) { return b.kind == want; });
            if (outer) {
                if (!m_unwinding) {
                    const OpenBlock& b = m_blocks.back();
                    report(Rule::S11, t, t,
                           "'" + std::string(TokenSpelling(t.kind)) + "' found while the " +
                               std::string(BlockName(b.kind)) +
                               " opened on line {line} is still open",
                           tok(b.token).line);
                    m_unwinding = true;
                }
                return returns;
            }
            report(Rule::S11, t,
                   "'" + std::string(TokenSpelling(t.kind)) + "' without an open " +
                       std::string(BlockName(want)));
            skipLine();
            continue;
        }
        // Taken before the statement is parsed and compared afterwards with the token parseReturn
        // stored. A bare return, or one whose expression failed, does not update that token and so
        // does not count. Blank lines and locals leave the earlier answer as it was.
        const bool top = m_blocks.size() == 1;
        const bool r = parseStatement();
        returns = returns || r;
        if (top && t.kind != Tok::Newline && t.kind != Tok::Local)
            m_lastTopIsReturn = t.kind == Tok::Return && m_lastTopReturnToken == index(t);
    }
}

// Returns whether control surely leaves the function here, by this parser's simple rules. Lines
// that are not valid statements are skipped whole and count as not returning.
bool ChunkChecker::parseStatement()
{
    const Token& t = peek();
    bool returns = false;
    if (t.kind != Tok::Newline && t.kind != Tok::Local && t.kind != Tok::Constant)
        m_sawStatement = true;
    switch (t.kind) {
    case Tok::Newline:
        advance();
        return false;
    case Tok::Local:
        // A misplaced local is reported but still declared, so that its later uses do not show up
        // as undeclared variables. Blank lines and other locals do not set the flag; a 'debug'
        // line does.
        if (m_sawStatement)
            report(Rule::S3, t, "locals must be declared before the first statement");
        parseLocal();
        return false;
    case Tok::Constant:
        if (kind(1) == Tok::Local)
            syntax(Rule::S14Syn, t, "there are no constant locals");
        else
            unexpected(t, "a statement");
        skipLine();
        return false;
    case Tok::Set:
        parseSet();
        break;
    case Tok::Call:
        parseCallStatement();
        break;
    case Tok::If:
        returns = parseIf();
        break;
    case Tok::Loop:
        returns = parseLoop();
        break;
    case Tok::Exitwhen:
        parseExitwhen();
        break;
    case Tok::Return:
        parseReturn();
        returns = true;
        break;
    case Tok::Debug:
        advance();
        switch (kind()) {
        case Tok::Set:
        case Tok::Call:
        case Tok::If:
        case Tok::Loop:
        case Tok::Exitwhen:
        case Tok::Return:
        case Tok::Debug:
            parseStatement();
            return false; // a debug statement never counts as returning
        default:
            unexpected(peek(), "a statement after 'debug'");
            skipLine();
            return false;
        }
    // The cases from here on exist for their messages. A name followed by '(' suggests a missing
    // 'call', and a name followed by another name or 'array' suggests a missing 'local'.
    case Tok::Type:
        syntax(Rule::S13, t, "types are declared only outside functions");
        skipLine();
        return false;
    case Tok::Name:
        if (kind(1) == Tok::LParen)
            syntax(Rule::S4, t, "a call statement needs 'call'");
        else if (kind(1) == Tok::Name || kind(1) == Tok::Array)
            syntax(Rule::S2, t, "a local declaration needs 'local'");
        else
            unexpected(t, "a statement");
        skipLine();
        return false;
    default:
        unexpected(t, "a statement");
        skipLine();
        return false;
    }
    return returns;
}

void ChunkChecker::parseLocal()
{
    advance();
    if (at(Tok::Constant)) {
        report(Rule::S14Sem, peek(), "there are no constant locals");
        advance();
    }
    const TypeId type = parseTypeRef(true);
    if (m_failed) {
        skipLine();
        return;
    }
    if (at(Tok::Array)) {
        advance();
        const Token& name = peek();
        if (!checkDeclName(name, "a local name")) {
            skipLine();
            return;
        }
        advance();
        if (type == kCode)
            report(Rule::A6, name, "there are no arrays of type code");
        declareLocal(SymKind::Local, name, type, SymbolRecord::kArray);
        if (at(Tok::Assign))
            syntax(Rule::A1, peek(), "an array cannot have an initialiser");
        finishLine();
        return;
    }
    const Token& name = peek();
    if (!checkDeclName(name, "a local name")) {
        skipLine();
        return;
    }
    advance();
    // Declared before its initialiser is parsed, unlike a global. In `local integer i = i` the
    // second i is thus found as the new local, which is not set yet, and is reported as I1.
    declareLocal(SymKind::Local, name, type, 0);
    if (at(Tok::Assign)) {
        advance();
        m_where = Where::LocalInit;
        const ExprInfo e = parseExpr();
        m_where = Where::Body;
        if (!m_failed)
            checkAssign(e, type, Rule::T1, "the initialiser");
        // Looked up again by name because declareLocal may have refused the name. It is marked as
        // set even after a failed initialiser, so that later reads do not add follow-up messages.
        if (const std::int64_t l = findLocal(text(name)); l >= 0)
            m_localSet[static_cast<std::size_t>(l)] = 1;
    } else if (!atLineEnd()) {
        syntax(Rule::S17, peek(), "'=' is missing before the initialiser");
    }
    finishLine();
}

// Resolves the target, then the index, then the value. The target's type stays kUnknown if it was
// not found, is not a variable or lacks its index, and checkAssign then accepts whatever value
// follows.
void ChunkChecker::parseSet()
{
    advance();
    const Token& name = peek();
    if (name.kind != Tok::Name) {
        unexpected(name, "a variable name");
        finishLine();
        return;
    }
    if (kind(1) == Tok::LParen) {
        report(Rule::S5, name, "'set' cannot call a function; use 'call'");
        skipLine();
        return;
    }
    if (kind(1) == Tok::Name) {
        syntax(Rule::S6, name, "'set' takes a variable, not a type and a variable");
        skipLine();
        return;
    }
    advance();
    const std::string_view n = text(name);
    const std::int64_t l = findLocal(n);
    TypeId type = kUnknown;
    bool isArray = false;
    bool known = true;
    std::int64_t global = -1;
    if (l >= 0) {
        const std::uint32_t rec = m_locals[static_cast<std::size_t>(l)];
        addRef(name, kLocalBit | rec);
        type = m_d.symbols[rec].type;
        isArray = m_d.symbols[rec].has(SymbolRecord::kArray);
    } else if (const std::int64_t g = m_ctx.lookup(n); g >= 0) {
        const auto gid = static_cast<std::uint32_t>(g);
        addRef(name, gid);
        const SymbolRecord r = grec(gid);
        if (r.kind == SymKind::Global) {
            global = g;
            type = r.type;
            isArray = r.has(SymbolRecord::kArray);
            if (r.has(SymbolRecord::kConstant))
                report(Rule::K2, name, "the constant " + Quote(n) + " cannot be assigned");
            else if (m_fnConstant)
                report(Rule::K3, name,
                       "a constant function cannot assign to the global " + Quote(n));
        } else {
            report(r.kind == SymKind::Type ? Rule::N1 : Rule::N4, name,
                   Quote(n) + " is a " + (r.kind == SymKind::Type ? "type" : "function") +
                       ", not a variable");
            known = false;
        }
    } else {
        reportUnresolved(Rule::N1, name, "undeclared variable " + Quote(n));
        known = false;
    }
    if (at(Tok::LBracket)) {
        advance();
        if (known && !isArray)
            report(Rule::A3, name, Quote(n) + " is not an array");
        const ExprInfo idx = parseExpr();
        if (!m_failed && !assignable(idx.type, kInteger))
            report(Rule::A4, tok(idx.first), tok(idx.last),
                   "an array index must be an integer, not " + typeName(idx.type));
        if (!m_failed && !at(Tok::RBracket))
            unexpected(peek(), "']'");
        else
            advance();
    } else if (known && isArray) {
        report(Rule::A2, name, "the array " + Quote(n) + " needs an index");
        type = kUnknown;
    }
    if (!m_failed && !at(Tok::Assign))
        unexpected(peek(), "'='");
    if (m_failed) {
        finishLine();
        return;
    }
    advance();
    const ExprInfo e = parseExpr();
    if (!m_failed)
        checkAssign(e, type, Rule::T1, "the value");
    // The target is marked as set after the value has been parsed, so a first `set i = i + 1`
    // still reports i as read too early. The same order holds for globals and O4.
    if (l >= 0)
        m_localSet[static_cast<std::size_t>(l)] = 1;
    if (global >= 0)
        m_setGlobals.push_back(static_cast<std::uint32_t>(global));
    finishLine();
}

void ChunkChecker::parseCallStatement()
{
    advance();
    const Token& name = peek();
    if (name.kind != Tok::Name) {
        unexpected(name, "a function name");
        finishLine();
        return;
    }
    advance();
    if (!at(Tok::LParen)) {
        unexpected(peek(), "'('");
        finishLine();
        return;
    }
    parseCall(name);
    finishLine();
}

// Returns true only if there is an 'else' and each branch returns. An 'if' without 'else' gives
// false even if its branch returns, because control can pass it by.
bool ChunkChecker::parseIf()
{
    const Token& open = peek();
    advance();
    m_blocks.push_back({BlockKind::If, index(open)});
    // Shared by 'if' and 'elseif'. After a broken condition the line is skipped but the branch is
    // still parsed, so the block structure stays in step with the text.
    auto condition = [&]() {
        const ExprInfo c = parseExpr();
        if (!m_failed && !at(Tok::Then)) {
            if (atLineEnd())
                syntax(Rule::S10, peek(), "'then' is missing");
            else
                unexpected(peek(), "'then'");
        }
        if (!m_failed) {
            checkBoolean(c, Rule::T2, "the condition");
            advance();
        }
        finishLine();
    };
    condition();
    bool all = parseBlock();
    bool hasElse = false;
    for (;;) {
        // While unwinding, the closer ahead belongs to a block further out and must stay unread
        // for it.
        if (m_unwinding || at(Tok::End) || !closerMatches(kind()))
            break;
        const Token& t = peek();
        if (t.kind == Tok::Elseif) {
            if (hasElse)
                report(Rule::S0, t, "'elseif' after 'else'");
            advance();
            condition();
            // parseBlock has to stand on the left of &&. With the operands swapped, a false `all`
            // would skip the call, and the branch would not be parsed at all.
            all = parseBlock() && all;
        } else if (t.kind == Tok::Else) {
            if (hasElse)
                report(Rule::S0, t, "a second 'else'");
            advance();
            hasElse = true;
            finishLine();
            all = parseBlock() && all;
        } else {
            advance();
            finishLine();
            break;
        }
    }
    m_blocks.pop_back();
    return hasElse && all;
}

// A return anywhere at the level of the loop's body makes the loop count as returning; 'exitwhen'
// is not weighed against it.
bool ChunkChecker::parseLoop()
{
    const Token& open = peek();
    advance();
    finishLine();
    m_blocks.push_back({BlockKind::Loop, index(open)});
    // A depth and not a flag, because after an inner loop closes the outer one still allows
    // 'exitwhen'.
    ++m_loopDepth;
    const bool returns = parseBlock();
    if (!m_unwinding && at(Tok::Endloop)) {
        advance();
        finishLine();
    }
    --m_loopDepth;
    m_blocks.pop_back();
    return returns;
}

void ChunkChecker::parseExitwhen()
{
    const Token& t = peek();
    advance();
    if (m_loopDepth == 0)
        report(Rule::S12, t, "'exitwhen' outside a loop");
    const ExprInfo c = parseExpr();
    if (!m_failed)
        checkBoolean(c, Rule::T2, "the condition");
    finishLine();
}

void ChunkChecker::parseReturn()
{
    const Token& t = peek();
    advance();
    if (atLineEnd()) {
        // Skipped if the return type is unknown, since the header has then already been reported.
        if (m_returns != kNothing && m_returns != kUnknown)
            report(Rule::R2, t, "the function must return a value of type " + typeName(m_returns));
        finishLine();
        return;
    }
    const ExprInfo e = parseExpr();
    if (!m_failed) {
        if (m_returns == kNothing)
            report(Rule::R1, tok(e.first), tok(e.last),
                   "a function returning nothing cannot return a value");
        else if (!m_sw.has(Switches::kReturnBug) && !returnCompatible(e.type, m_returns))
            report(Rule::R3, tok(e.first), tok(e.last),
                   "cannot return " + typeName(e.type) + " from a function returning " +
                       typeName(m_returns));
        // Stored for returns at every depth. parseBlock uses the token index to tell whether this
        // one stood at the top level.
        m_lastTopReturn = e;
        m_lastTopReturnToken = index(t);
    }
    finishLine();
}

// ---------------------------------------------------------------------------------------------
// Expressions

void ChunkChecker::checkBoolean(const ExprInfo& e, Rule rule, std::string_view what)
{
    if (!assignable(e.type, kBoolean))
        report(rule, tok(e.first), tok(e.last),
               std::string(what) + " must be a boolean, not " + typeName(e.type));
}

void ChunkChecker::checkAssign(const ExprInfo& e, TypeId target, Rule rule, std::string_view what)
{
    if (!assignable(e.type, target))
        report(rule, tok(e.first), tok(e.last),
               std::string(what) + " of type " + typeName(e.type) + " does not fit " +
                   typeName(target));
}

// The lowest level of the operator ladder. 'and' binds more loosely than 'or' here, so `a or b and
// c` is read as `(a or b) and c`. The loops group from the left. After an operator the result is
// boolean even if an operand was wrong, which keeps one mistake to one message.
ExprInfo ChunkChecker::parseExpr()
{
    ExprInfo l = parseOr();
    while (!m_failed && at(Tok::And)) {
        advance();
        const ExprInfo r = parseOr();
        if (m_failed)
            break;
        checkBoolean(l, Rule::T1, "the left side of 'and'");
        checkBoolean(r, Rule::T1, "the right side of 'and'");
        l = {kBoolean, l.first, r.last, -1, false};
    }
    return l;
}

ExprInfo ChunkChecker::parseOr()
{
    ExprInfo l = parseEq();
    while (!m_failed && at(Tok::Or)) {
        advance();
        const ExprInfo r = parseEq();
        if (m_failed)
            break;
        checkBoolean(l, Rule::T1, "the left side of 'or'");
        checkBoolean(r, Rule::T1, "the right side of 'or'");
        l = {kBoolean, l.first, r.last, -1, false};
    }
    return l;
}

// Accepts null against everything, integer against real, and two types with the same built-in
// base, so two handle types can be compared even if neither extends the other. Two values of type
// nothing have equal roots and are refused by name.
ExprInfo ChunkChecker::parseEq()
{
    ExprInfo l = parseRel();
    while (!m_failed && (at(Tok::Eq) || at(Tok::Ne))) {
        advance();
        const ExprInfo r = parseRel();
        if (m_failed)
            break;
        const TypeId a = root(l.type);
        const TypeId b = root(r.type);
        const bool ok = a == kUnknown || b == kUnknown || l.type == kNull || r.type == kNull ||
                        (numeric(l.type) && numeric(r.type)) || (a == b && a != kNothing);
        if (!ok)
            report(Rule::T7, tok(l.first), tok(r.last),
                   "cannot compare " + typeName(l.type) + " with " + typeName(r.type));
        l = {kBoolean, l.first, r.last, -1, false};
    }
    return l;
}

ExprInfo ChunkChecker::parseRel()
{
    ExprInfo l = parseNot();
    while (!m_failed && (at(Tok::Lt) || at(Tok::Gt) || at(Tok::Le) || at(Tok::Ge))) {
        advance();
        const ExprInfo r = parseNot();
        if (m_failed)
            break;
        // A null is accepted opposite a number but not opposite another null, so `null < 5` passes
        // and `null < null` is reported. Strings fail because numeric refuses them.
        const bool lok = numeric(l.type) || (l.type == kNull && r.type != kNull);
        const bool rok = numeric(r.type) || (r.type == kNull && l.type != kNull);
        if (!lok || !rok)
            report(Rule::T6, tok(l.first), tok(r.last),
                   "cannot order " + typeName(l.type) + " and " + typeName(r.type));
        l = {kBoolean, l.first, r.last, -1, false};
    }
    return l;
}

// Its operand may be another 'not' or a sum, but not a comparison. So `not a == b` is read as
// `(not a) == b`, and negating a comparison takes parentheses.
ExprInfo ChunkChecker::parseNot()
{
    if (!at(Tok::Not))
        return parseSum();
    const auto first = static_cast<std::uint32_t>(m_i);
    advance();
    const ExprInfo o = parseNot();
    if (m_failed)
        return o;
    checkBoolean(o, Rule::T1, "the operand of 'not'");
    return {kBoolean, first, o.last, -1, false};
}

ExprInfo ChunkChecker::parseSum()
{
    ExprInfo l = parseProduct();
    while (!m_failed && (at(Tok::Plus) || at(Tok::Minus))) {
        const Tok op = kind();
        advance();
        const ExprInfo r = parseProduct();
        if (m_failed)
            break;
        const TypeId a = root(l.type);
        const TypeId b = root(r.type);
        TypeId result = kUnknown;
        // Unknown has to be tested first, because numeric accepts it and the result would
        // otherwise be taken as real. Two integers stay integer, while 1 + 2.5 gives real. After
        // an error the result is unknown, so the enclosing expression does not complain again.
        if (a == kUnknown || b == kUnknown)
            result = kUnknown;
        else if (a == kInteger && b == kInteger)
            result = kInteger;
        else if (numeric(l.type) && numeric(r.type))
            result = kReal;
        else if (a == kString && b == kString && l.type != kNull && r.type != kNull)
            result = kString;
        else {
            report(Rule::T3, tok(l.first), tok(r.last),
                   "cannot apply '" + std::string(TokenSpelling(op)) + "' to " + typeName(l.type) +
                       " and " + typeName(r.type));
        }
        l = {result, l.first, r.last, -1, false};
    }
    return l;
}

ExprInfo ChunkChecker::parseProduct()
{
    ExprInfo l = parseSigned();
    while (!m_failed && (at(Tok::Star) || at(Tok::Slash) || at(Tok::Percent))) {
        const Tok op = kind();
        advance();
        const ExprInfo r = parseSigned();
        if (m_failed)
            break;
        const TypeId a = root(l.type);
        const TypeId b = root(r.type);
        TypeId result = kUnknown;
        // Handled apart from '*' and '/' because reals are refused here. The result is integer
        // even after an error, so a wrong use of the result is still noticed further out.
        if (op == Tok::Percent) {
            const bool lok = a == kInteger || a == kUnknown;
            const bool rok = b == kInteger || b == kUnknown;
            if (!lok || !rok)
                report(Rule::T4, tok(l.first), tok(r.last),
                       std::string("'%' needs integers: the ") +
                           (!lok && !rok ? "both sides are"
                            : !lok       ? "left side is"
                                         : "right side is") +
                           " " + typeName(!lok ? l.type : r.type));
            result = kInteger;
        } else if (a == kUnknown || b == kUnknown) {
            result = kUnknown;
        } else if (a == kInteger && b == kInteger) {
            result = kInteger;
        } else if (numeric(l.type) && numeric(r.type)) {
            result = kReal;
        } else if (a == kString && b == kString && l.type != kNull && r.type != kNull) {
            result = kString;
        } else {
            report(Rule::T3, tok(l.first), tok(r.last),
                   "cannot apply '" + std::string(TokenSpelling(op)) + "' to " + typeName(l.type) +
                       " and " + typeName(r.type));
        }
        l = {result, l.first, r.last, -1, false};
    }
    return l;
}

// Binds tighter than '*', so `-a * b` is `(-a) * b`, and signs may be stacked. The operand's type
// is passed on unchanged, and the span is widened to take in the sign.
ExprInfo ChunkChecker::parseSigned()
{
    if (!at(Tok::Plus) && !at(Tok::Minus))
        return parsePrimary();
    const auto first = static_cast<std::uint32_t>(m_i);
    const Tok op = kind();
    advance();
    const ExprInfo o = parseSigned();
    if (m_failed)
        return o;
    const TypeId r = root(o.type);
    if (r != kUnknown && (o.type == kNull || (r != kInteger && r != kReal))) {
        report(Rule::T5, tok(first), tok(o.last),
               "prefix '" + std::string(TokenSpelling(op)) + "' needs a number, not " +
                   typeName(o.type));
        return {kUnknown, first, o.last, -1, false};
    }
    return {o.type, first, o.last, -1, false};
}

// Returns with the cursor behind the operand. On an error m_failed is set and the callers up the
// ladder stop at once without using the result.
ExprInfo ChunkChecker::parsePrimary()
{
    const Token& t = peek();
    const auto here = static_cast<std::uint32_t>(m_i);
    switch (t.kind) {
    case Tok::Integer:
    case Tok::Rawcode:
        advance();
        return {kInteger, here, here, -1, false};
    case Tok::Real:
        advance();
        return {kReal, here, here, -1, false};
    case Tok::String:
        advance();
        return {kString, here, here, -1, true};
    case Tok::True:
    case Tok::False:
        advance();
        return {kBoolean, here, here, -1, false};
    case Tok::Null:
        advance();
        return {kNull, here, here, -1, false};
    case Tok::Function:
        return parseCodeRef();
    case Tok::LParen: {
        advance();
        ExprInfo e = parseExpr();
        if (m_failed)
            return e;
        if (!at(Tok::RParen)) {
            if (atLineEnd())
                syntax(Rule::S8, peek(), "')' is missing");
            else
                unexpected(peek(), "')'");
            return fail(here);
        }
        const auto last = static_cast<std::uint32_t>(m_i);
        advance();
        // The span now covers both parentheses. codeRef and stringLiteral are dropped on purpose
        // of the value passed here, so parseCall's special cases look at bare arguments only.
        return {e.type, here, last, -1, false};
    }
    case Tok::Name:
        advance();
        if (at(Tok::LParen))
            return parseCall(t);
        return parseVariable(t);
    default:
        if (atLineEnd())
            syntax(Rule::S0, t, "an expression is missing");
        else
            unexpected(t, "an expression");
        return fail(here);
    }
}

// Resolves a name that has already been consumed: locals first, then globals, then the names
// further down the globals block, and last the report of an unknown name. The cursor stands on
// whatever follows it, which shows whether there is an index.
ExprInfo ChunkChecker::parseVariable(const Token& name)
{
    const auto first = index(name);
    const std::string_view n = text(name);
    TypeId type = kUnknown;
    bool isArray = false;
    bool known = true;
    bool uninitialised = false;
    const std::int64_t l = findLocal(n);
    if (l >= 0) {
        const std::uint32_t rec = m_locals[static_cast<std::size_t>(l)];
        addRef(name, kLocalBit | rec);
        type = m_d.symbols[rec].type;
        isArray = m_d.symbols[rec].has(SymbolRecord::kArray);
        // A '[' after a plain local is left to A3 below, so that the same mistake does not also
        // count as a read before the first assignment.
        uninitialised = !m_localSet[static_cast<std::size_t>(l)] && !at(Tok::LBracket);
        if (uninitialised && !isArray)
            report(Rule::I1, name, "the local " + Quote(n) + " is read before it is set");
    } else if (const std::int64_t g = m_ctx.lookup(n); g >= 0) {
        const auto gid = static_cast<std::uint32_t>(g);
        addRef(name, gid);
        const SymbolRecord r = grec(gid);
        if (r.kind == SymKind::Global) {
            type = r.type;
            isArray = r.has(SymbolRecord::kArray);
            const bool unset = !r.has(SymbolRecord::kInitialised) && !isArray;
            if (unset && m_where == Where::GlobalInit)
                report(Rule::I2, name,
                       "the global " + Quote(n) + " has no initialiser and is read here");
            // O4 looks at what this function has assigned above the read; assignments in other
            // functions do not count. Globals with an initialiser and arrays are exempt.
            if (unset && (m_where == Where::Body || m_where == Where::LocalInit) &&
                m_sw.has(Switches::kCheckGlobalsInit) &&
                std::find(m_setGlobals.begin(), m_setGlobals.end(), gid) == m_setGlobals.end())
                report(Rule::O4, name,
                       "the global " + Quote(n) +
                           " has no initialiser and this function has not set it");
        } else {
            report(r.kind == SymKind::Type ? Rule::N1 : Rule::N4, name,
                   Quote(n) + " is a " + (r.kind == SymKind::Type ? "type" : "function") +
                       ", not a variable");
            known = false;
        }
    } else if (m_where == Where::GlobalInit &&
               std::binary_search(m_laterGlobals.begin(), m_laterGlobals.end(), n)) {
        report(Rule::I3, name,
               "the global " + Quote(n) + " is declared further down and is not set yet");
        known = false;
    } else {
        reportUnresolved(Rule::N1, name, "undeclared variable " + Quote(n));
        known = false;
    }
    if (at(Tok::LBracket)) {
        advance();
        if (known && !isArray)
            report(Rule::A3, name, Quote(n) + " is not an array");
        const ExprInfo idx = parseExpr();
        if (m_failed)
            return fail(first);
        if (!assignable(idx.type, kInteger))
            report(Rule::A4, tok(idx.first), tok(idx.last),
                   "an array index must be an integer, not " + typeName(idx.type));
        if (!at(Tok::RBracket)) {
            unexpected(peek(), "']'");
            return fail(first);
        }
        const auto last = static_cast<std::uint32_t>(m_i);
        advance();
        // An element has the array's declared type. If the name was unknown or is no array, the
        // type is kUnknown, because that has already been reported.
        return {known && isArray ? type : kUnknown, first, last, -1, false};
    }
    if (known && isArray) {
        report(Rule::A2, name, "the array " + Quote(n) + " needs an index");
        return {kUnknown, first, first, -1, false};
    }
    return {type, first, first, -1, false};
}

// Called with the cursor on '('. The arguments are parsed even if the callee is unknown, so their
// own errors still appear, but the checks that need a declaration are left out.
ExprInfo ChunkChecker::parseCall(const Token& name)
{
    const auto first = index(name);
    const std::string_view n = text(name);
    std::int64_t fn = -1;
    if (const std::int64_t g = m_ctx.lookup(n); g >= 0) {
        const auto gid = static_cast<std::uint32_t>(g);
        addRef(name, gid);
        const SymKind k = grec(gid).kind;
        if (k == SymKind::Function || k == SymKind::Native)
            fn = g;
        else
            report(Rule::N2, name, Quote(n) + " is not a function");
    } else {
        reportUnresolved(Rule::N2, name, "undeclared function " + Quote(n));
    }
    const Token& open = peek();
    advance();
    // Arguments of nested calls share one stack, so a call allocates nothing.
    const std::size_t base = m_args.size();
    struct Pop
    {
        std::vector<ExprInfo>& v;
        std::size_t n;
        ~Pop() { v.resize(n); }
    } pop{m_args, base};
    if (atLineEnd()) {
        syntax(Rule::S8, peek(), "')' is missing");
        return fail(first);
    }
    if (!at(Tok::RParen)) {
        for (;;) {
            m_args.push_back(parseExpr());
            if (m_failed)
                return fail(first);
            if (!at(Tok::Comma))
                break;
            advance();
        }
    }
    if (!at(Tok::RParen)) {
        if (atLineEnd())
            syntax(Rule::S8, peek(), "')' is missing");
        else
            unexpected(peek(), "',' or ')'");
        return fail(first);
    }
    const auto last = static_cast<std::uint32_t>(m_i);
    advance();
    // Taken after the last argument has been parsed, because nested calls may grow m_args and move
    // its storage. Nothing below may parse another expression while this view is in use.
    const std::span<const ExprInfo> args(m_args.data() + base, m_args.size() - base);
    if (args.size() > kMaxCallArguments)
        report(Rule::C4, name, "a call may pass at most 31 arguments");
    if (fn < 0)
        return {kUnknown, first, last, -1, false};
    const auto gid = static_cast<std::uint32_t>(fn);
    const GlobalEntry& e = m_ctx.entry(gid);
    const SymbolRecord r = e.rec();
    if (r.paramCount < args.size()) {
        // Marks the surplus arguments alone: if two are wanted and four given, the range runs from
        // args[2] to the end of args[3].
        report(Rule::C1, tok(args[r.paramCount].first), tok(args.back().last),
               Quote(n) + " takes " + std::to_string(r.paramCount) + " argument" +
                   (r.paramCount == 1 ? "" : "s") + ", not " + std::to_string(args.size()));
    } else if (r.paramCount > args.size()) {
        std::string missing;
        for (std::size_t p = args.size(); p < r.paramCount; ++p) {
            if (!missing.empty())
                missing += ", ";
            // Parameter records follow one another from r.aux on in the chunk that declared the
            // function, which may not be this one, so they are read through e.chunk. With one of
            // three arguments given, p runs over 1 and 2 and both names are listed.
            missing += e.chunk->name(e.chunk->symbol(r.aux + static_cast<std::uint32_t>(p)));
        }
        report(Rule::C2, tok(last), Quote(n) + " is missing arguments: " + missing);
    }
    // Compares as many pairs as both lists have, so a wrong count does not keep the arguments that
    // are there from being checked.
    for (std::size_t a = 0; a < args.size() && a < r.paramCount; ++a) {
        const TypeId want = e.chunk->symbol(r.aux + static_cast<std::uint32_t>(a)).type;
        if (!assignable(args[a].type, want))
            report(Rule::C3, tok(args[a].first), tok(args[a].last),
                   "argument " + std::to_string(a + 1) + " of " + Quote(n) + ": " +
                       typeName(args[a].type) + " does not fit " + typeName(want));
    }
    if (m_fnConstant && m_fn >= 0 && m_where != Where::TopLevel && m_where != Where::GlobalInit &&
        !r.has(SymbolRecord::kConstant))
        report(Rule::K4, name, "a constant function may call only constant functions and natives");
    if (m_where == Where::LocalInit && m_fnId >= 0 && gid == static_cast<std::uint32_t>(m_fnId))
        report(Rule::I4, name, "a local initialiser cannot call its own function");
    if (m_where == Where::GlobalInit &&
        std::find(kUnsafeInGlobals.begin(), kUnsafeInGlobals.end(), n) != kUnsafeInGlobals.end())
        report(Rule::G1, name, Quote(n) + " misbehaves when called from a global initialiser");
    if (m_sw.has(Switches::kFilter) && (n == "Filter" || n == "Condition")) {
        for (const ExprInfo& a : args) {
            // Arguments that are not a direct reference to a known function have nothing to look
            // up, and -1 would not be a valid id.
            if (a.codeRef < 0)
                continue;
            const TypeId ret = grec(static_cast<std::uint32_t>(a.codeRef)).type;
            if (root(ret) != kBoolean && ret != kUnknown)
                report(Rule::O2, tok(a.first), tok(a.last),
                       "a function passed to " + std::string(n) + " must return boolean");
        }
    }
    // Collects literal arguments of StringHash with their position. The token includes its quotes,
    // so for `"abc"`, five bytes long, the text from 1 with length 3 is hashed.
    if (m_sw.has(Switches::kCheckStringHash) && n == "StringHash" && !args.empty() &&
        args[0].stringLiteral && args[0].first == args[0].last) {
        const Token& lit = tok(args[0].first);
        m_out->extra().hashedLiterals.push_back({StringHash(text(lit).substr(1, lit.length - 2)),
                                                 lit.offset, lit.length, lit.line, lit.column});
    }
    (void)open;
    return {r.kind == SymKind::Function || r.kind == SymKind::Native ? r.type : kUnknown, first,
            last, -1, false};
}

// The type is code even if the name could not be resolved, since the form itself is clear. codeRef
// then stays at -1, and parseCall leaves out its check of the return type.
ExprInfo ChunkChecker::parseCodeRef()
{
    const auto first = static_cast<std::uint32_t>(m_i);
    advance();
    const Token& name = peek();
    if (name.kind != Tok::Name) {
        unexpected(name, "a function name after 'function'");
        return fail(first);
    }
    advance();
    const std::string_view n = text(name);
    std::int64_t ref = -1;
    if (const std::int64_t g = m_ctx.lookup(n); g >= 0) {
        const auto gid = static_cast<std::uint32_t>(g);
        addRef(name, gid);
        const SymbolRecord r = grec(gid);
        if (r.kind == SymKind::Function || r.kind == SymKind::Native) {
            ref = g;
            if (r.paramCount > 0)
                report(Rule::D1, name, "a code reference must name a function that takes nothing");
            if (r.kind == SymKind::Native)
                report(Rule::D2, name, "a native cannot be used as code");
        } else {
            report(Rule::N2, name, Quote(n) + " is not a function");
        }
    } else {
        reportUnresolved(Rule::N2, name, "undeclared function " + Quote(n));
    }
    auto last = index(name);
    if (at(Tok::LParen)) {
        const Token& open = peek();
        advance();
        int depth = 1;
        // Skips an unwanted argument list up to its matching ')', counting nested pairs. For `(a,
        // (b))` the depth goes 1, 2, 1, 0, and the cursor stays on the last ')' so that its index
        // can end the span. A complete list is a plain report and not a syntax error, so the rest
        // of the line is still checked.
        while (!atLineEnd() && depth > 0) {
            if (at(Tok::LParen))
                ++depth;
            else if (at(Tok::RParen))
                --depth;
            if (depth > 0)
                advance();
        }
        if (depth > 0) {
            syntax(Rule::S8, peek(), "')' is missing");
            return fail(first);
        }
        last = static_cast<std::uint32_t>(m_i);
        advance();
        report(Rule::S19, open, tok(last), "a code reference takes no argument list");
    }
    return {kCode, first, last, ref, false};
}

// ---------------------------------------------------------------------------------------------
// Post-passes

void ChunkChecker::lexicalDiagnostics()
{
    for (const LexDiag& d : m_in.lexDiags) {
        const Switches s = switchesAt(d.offset);
        if (!s.reports(RuleClass(d.rule)))
            continue;
        ChunkDiag c;
        c.line = d.line;
        c.column = d.column;
        std::uint32_t len = d.length;
        const std::string_view s2 = m_in.text.substr(d.offset, d.length);
        if (const std::size_t cut = s2.find_first_of("\r\n"); cut != std::string_view::npos)
            len = static_cast<std::uint32_t>(cut);
        c.endColumn = d.column + std::max<std::uint32_t>(len, 1);
        c.rule = d.rule;
        switch (d.rule) {
        case Rule::L1:
            c.message = "a character that starts no token";
            break;
        case Rule::L2:
            c.message = "a NUL or 0xFF byte inside a comment or literal";
            break;
        case Rule::L4:
            c.message = "an octal literal cannot contain 8 or 9";
            break;
        case Rule::L5:
            c.message = "a rawcode must hold exactly 1 or 4 bytes";
            break;
        case Rule::L6:
            c.message = "an escape is allowed in a rawcode only as its whole content";
            break;
        case Rule::L7:
            c.message = "an unknown escape sequence";
            break;
        case Rule::L8:
            c.message = "a string literal may hold at most 1023 bytes";
            break;
        default:
            c.message = "the file ends inside a literal";
            break;
        }
        m_out->extra().diags.push_back(std::move(c));
    }
}

// Checks that concern single tokens, whatever their place in the grammar, so they also cover lines
// the parser skipped. m_sw has to be set before each report, because after parsing it no longer
// follows the position in the text.
void ChunkChecker::tokenChecks()
{
    for (const Token& t : m_toks) {
        const Switches s = switchesAt(t.offset);
        if (t.kind == Tok::Percent && s.has(Switches::kNoModuloOperator)) {
            m_sw = s;
            report(Rule::O6, t, "the '%' operator is switched off (nomodulooperator)");
        } else if (t.kind == Tok::Name && t.length > kMaxNameLength &&
                   s.has(Switches::kCheckLongNames)) {
            m_sw = s;
            report(Rule::O7, t, "a name may be at most 3958 characters long");
        } else if ((t.kind == Tok::Integer || t.kind == Tok::Real) &&
                   s.has(Switches::kCheckNumberLiterals)) {
            const std::string_view v = text(t);
            bool bad = false;
            constexpr std::uint64_t kMax = 2147483647u;
            // Stops as soon as the value exceeds kMax, so x is at most 2147483647 before the next
            // multiplication and the 64-bit arithmetic cannot overflow, however long the literal
            // is. Setting bit 0x20 folds capitals, so both F and f count as 15.
            auto value = [&](std::string_view digits, unsigned base) {
                std::uint64_t x = 0;
                for (char c : digits) {
                    const unsigned d = c <= '9' ? static_cast<unsigned>(c - '0')
                                                : static_cast<unsigned>((c | 0x20) - 'a' + 10);
                    x = x * base + d;
                    if (x > kMax)
                        return kMax + 1;
                }
                return x;
            };
            if (t.kind == Tok::Integer) {
                // The prefix chooses the base: $FF and 0xFF are 255, 017 is octal 15, and a lone 0
                // falls through to decimal. 0x80000000 is 2147483648, one above the limit, and is
                // reported.
                if (v[0] == '$')
                    bad = value(v.substr(1), 16) > kMax;
                else if (v.size() > 1 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
                    bad = value(v.substr(2), 16) > kMax;
                else if (v.size() > 1 && v[0] == '0')
                    bad = value(v.substr(1), 8) > kMax;
                else
                    bad = value(v, 10) > kMax;
            } else {
                const std::size_t dot = v.find('.');
                const std::string_view frac = v.substr(dot + 1);
                // The whole part is measured like an integer. A fraction is reported from ten
                // digits on unless they are all zeros, so 0.1234567891 is caught and 1.0000000000
                // is not.
                bad = value(v.substr(0, dot), 10) > kMax ||
                      (frac.size() >= 10 && frac.find_first_not_of('0') != std::string_view::npos);
            }
            if (bad) {
                m_sw = s;
                report(Rule::O8, t, "a number literal beyond the 32-bit range or precision");
            }
        }
    }
}

// Looks for the first sign of an extended dialect and records that one alone. It reads the raw
// tokens, because `//!` lines are comments and no longer in m_toks.
void ChunkChecker::detectDialect()
{
    for (std::size_t j = 0; j < m_in.tokens.size(); ++j) {
        const Token& t = m_in.tokens[j];
        if (!t.atLineStart())
            continue;
        std::string_view what;
        if (t.kind == Tok::Comment && text(t).substr(0, 3) == "//!") {
            what = "a '//!' directive";
        } else if (t.kind == Tok::Name) {
            const std::string_view n = text(t);
            const Tok next = j + 1 < m_in.tokens.size() ? m_in.tokens[j + 1].kind : Tok::End;
            // These words are also valid names, so the next token has to confirm them: an opener
            // needs a name after it, as in `scope Foo`, and a closer has to end its line or be
            // followed by a comment.
            const bool opener = n.substr(0, 3) != "end";
            if (std::find(kDialectWords.begin(), kDialectWords.end(), n) != kDialectWords.end() &&
                (opener ? next == Tok::Name
                        : (next == Tok::Newline || next == Tok::End || next == Tok::Comment)))
                what = n;
        }
        if (!what.empty()) {
            m_out->extra().dialectLine = t.line;
            // The directive's text is already a phrase beginning with "a " and is used as it is,
            // while a word from the table gets quotes. None of the table's words begins that way.
            m_out->extra().dialectWhat = what[0] == 'a' && what[1] == ' '
                                             ? std::string(what)
                                             : "'" + std::string(what) + "'";
            return;
        }
    }
}

std::shared_ptr<ChunkResult> ChunkChecker::run()
{
    m_out->kind = m_in.kind;
    m_out->closed = m_in.closed;
    m_d.text = m_in.text;
    m_d.refs.reserve(m_in.tokens.size() / 3);
    m_d.symbols.reserve(m_in.tokens.size() / 16 + 2);
    m_out->lineBreaks = m_in.lineBreaks;
    // Records the state of the environment before this chunk adds to it. CheckChunk moves the hash
    // on after run has returned, so the two must stay in that order.
    m_out->envBefore = m_ctx.envHash;
    m_toks.reserve(m_in.tokens.size());
    for (const Token& t : m_in.tokens)
        if (t.kind != Tok::Comment && t.kind != Tok::Annotation)
            m_toks.push_back(t);
    // The parser depends on a closing End token: atLineEnd, skipLine and the clamp in tok all stop
    // on it. One is added if the chunk's tokens do not end with it, which also covers a chunk
    // without tokens.
    if (m_toks.empty() || (m_toks.back().kind != Tok::End)) {
        Token end;
        if (!m_toks.empty()) {
            end.offset = m_toks.back().end();
            end.line = m_toks.back().line + (m_toks.back().kind == Tok::Newline ? 1 : 0);
        }
        end.column = 1;
        end.kind = Tok::End;
        m_toks.push_back(end);
    }
    m_sw = m_ctx.fileSwitches;
    if (m_in.kind == ChunkResult::Kind::Function) {
        parseFunction();
    } else {
        parseDeclarations();
        // For declarations the whole text counts, comments and spacing included, in contrast to a
        // function, where the header's tokens alone do.
        std::uint64_t h = 1469598103934665603ull;
        for (char c : m_in.text)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        m_out->interfaceHash = h;
    }
    // The post-passes come after parsing because switchesAt needs m_fnSwitches and m_fnSwitchFrom,
    // which parseFunction sets. They add diagnostics and so have to come before freeze. Their
    // messages follow those of the parser, so the list is not in text order.
    lexicalDiagnostics();
    tokenChecks();
    detectDialect();
    m_out->freeze();
    return m_out;
}

} // namespace

// Chunks of a file have to be checked in their order in the text: names, the globalsSeen and
// functionSeen flags and the hash in the context all carry over from one call to the next.
std::shared_ptr<ChunkResult> CheckChunk(ChunkInput& input, PassContext& context)
{
    ChunkChecker checker(input, context);
    auto result = checker.run();
    context.advanceHash(*result);
    return result;
}

} // namespace jass::detail

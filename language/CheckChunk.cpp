// The chunk checker's reporting, symbol and type helpers, its post-passes over the tokens, and
// the entry point that checks one chunk.
#include "ChunkChecker.h"

#include "Environment.h"
#include "JassLexicon.h"

#include <algorithm>
#include <span>

namespace jass::detail {

// ---------------------------------------------------------------------------------------------
// Reporting

std::uint32_t ChunkChecker::firstLineLength(const Token& t) const
{
    const std::string_view s = text(t);
    const std::size_t cut = s.find_first_of("\r\n");
    return static_cast<std::uint32_t>(cut == std::string_view::npos ? s.size() : cut);
}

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
    d.endColumn = from.column + std::max<std::uint32_t>(len, 1);
    d.rule = rule;
    d.message = std::move(message);
    d.relatedLine = relatedLine;
    m_out->extra().diags.push_back(std::move(d));
}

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

void ChunkChecker::reportNotAVariable(const Token& name, SymKind kind)
{
    report(kind == SymKind::Type ? Rule::N1 : Rule::N4, name,
           Quote(text(name)) + " is a " + (kind == SymKind::Type ? "type" : "function") +
               ", not a variable");
}

void ChunkChecker::reportNoVariable(const Token& name)
{
    const std::string_view n = text(name);
    if (BuiltinType(n) != kUnknown)
        report(Rule::N1, name, Quote(n) + " is a type, not a variable");
    else
        reportUnresolved(Rule::N1, name, "undeclared variable " + Quote(n));
}

void ChunkChecker::syntax(Rule rule, const Token& t, std::string message)
{
    if (m_failed)
        return;
    report(rule, t, std::move(message));
    m_failed = true;
}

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
    std::string found = t.kind == Tok::Name || t.kind >= Tok::And
                            ? Quote(text(t))
                            : std::string(TokenSpelling(t.kind));
    syntax(Rule::S0, t, "expected " + std::string(wanted) + ", found " + found);
}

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

std::uint32_t ChunkChecker::declareGlobal(SymKind kind, const Token& name, TypeId type,
                                          std::uint8_t flags)
{
    const std::uint32_t rec = addRecord(kind, name, type, flags);
    const std::uint32_t id = m_ctx.nextId();
    m_ctx.fileGlobals.push_back({m_out.get(), rec, kOpenFile});
    m_d.globalRecords.push_back(rec);
    const std::string_view n = text(name);
    if (lexicon::IsBuiltinType(n)) {
        report(Rule::N5, name, Quote(n) + " is a built-in type and cannot be declared again");
    } else if (const std::int64_t old = m_ctx.lookup(n); old >= 0) {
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

TypeId ChunkChecker::parseTypeRef(bool inFunctionScope)
{
    const Token& t = peek();
    if (t.kind != Tok::Name) {
        unexpected(t, "a type name");
        return kUnknown;
    }
    advance();
    const std::string_view n = text(t);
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
    return rf == rt && rf != kHandle;
}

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

void ChunkChecker::tokenChecks()
{
    constexpr std::uint16_t kTokenSwitches =
        Switches::kNoModuloOperator | Switches::kCheckLongNames | Switches::kCheckNumberLiterals;
    if (((m_ctx.fileSwitches.bits | m_fnSwitches.bits) & kTokenSwitches) == 0)
        return;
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
            const bool opener = n.substr(0, 3) != "end";
            if (std::find(kDialectWords.begin(), kDialectWords.end(), n) != kDialectWords.end() &&
                (opener ? next == Tok::Name
                        : (next == Tok::Newline || next == Tok::End || next == Tok::Comment)))
                what = n;
        }
        if (!what.empty()) {
            m_out->extra().dialectLine = t.line;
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
    m_out->envBefore = m_ctx.envHash;
    std::vector<Token>& raw = m_in.tokens;
    if (raw.empty() || raw.back().kind != Tok::End) {
        Token end;
        if (!raw.empty()) {
            end.offset = raw.back().end();
            end.line = raw.back().line + (raw.back().kind == Tok::Newline ? 1 : 0);
        }
        end.column = 1;
        end.kind = Tok::End;
        raw.push_back(end);
    }
    const bool comments = std::any_of(raw.begin(), raw.end(), [](const Token& t) {
        return t.kind == Tok::Comment || t.kind == Tok::Annotation;
    });
    if (comments) {
        m_filtered.reserve(raw.size());
        for (const Token& t : raw)
            if (t.kind != Tok::Comment && t.kind != Tok::Annotation)
                m_filtered.push_back(t);
        m_toks = m_filtered;
    } else {
        m_toks = raw;
    }
    m_sw = m_ctx.fileSwitches;
    if (m_in.kind == ChunkResult::Kind::Function) {
        parseFunction();
    } else {
        parseDeclarations();
        std::uint64_t h = 1469598103934665603ull;
        for (char c : m_in.text)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        m_out->interfaceHash = h;
    }
    lexicalDiagnostics();
    tokenChecks();
    detectDialect();
    m_out->freeze();
    return m_out;
}

std::shared_ptr<ChunkResult> CheckChunk(ChunkInput& input, PassContext& context)
{
    ChunkChecker checker(input, context);
    auto result = checker.run();
    context.advanceHash(*result);
    return result;
}

} // namespace jass::detail

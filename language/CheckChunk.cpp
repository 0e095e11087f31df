// The chunk checker's reporting, symbol and type helpers, its post-passes over the tokens, and
// the entry point that checks one chunk.
#include "ChunkChecker.h"

#include "Environment.h"
#include "JassLexicon.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace jass::detail {

// ---------------------------------------------------------------------------------------------
// Reporting

std::uint32_t ChunkChecker::firstLineLength(const Token& t) const
{
    // A token such as a string literal can run over several lines, while a diagnostic marks a
    // stretch of one line. The length is therefore cut at the first break, and is 0 for a token
    // that begins with one.
    const std::string_view s = text(t);
    const std::size_t cut = s.find_first_of("\r\n");
    return static_cast<std::uint32_t>(cut == std::string_view::npos ? s.size() : cut);
}

// Adds one diagnostic for the stretch between two tokens, unless the switches in m_sw turn the
// rule's class off. Callers that need a diagnostic judged by other switches must put them in m_sw
// first, as tokenCheck does.
void ChunkChecker::report(Rule rule, const Token& from, const Token& to, std::string message,
                          std::int64_t relatedLine)
{
    if (!m_sw.reports(RuleClass(rule)))
        return;
    ChunkDiag d;
    d.line = from.line;
    d.column = from.column;
    std::uint32_t len = firstLineLength(from);
    // If both tokens are on one line, the mark runs from the start of the first to the end of the
    // second: offsets 20 and 30 with a last length of 4 give 14, so column 5 ends at 19. Otherwise
    // only the first token is marked.
    if (to.line == from.line && to.offset >= from.offset)
        len = to.offset + firstLineLength(to) - from.offset;
    // An empty token, such as a line break, still gets a mark one column wide.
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
    // report may have dropped the message because of the switches. Without this comparison, back()
    // would then change an older diagnostic or read an empty list.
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

// A built-in type name is in no name table, so it is tested first; otherwise it would be reported
// as undeclared.
void ChunkChecker::reportNoVariable(const Token& name)
{
    const std::string_view n = text(name);
    if (BuiltinType(n) != kUnknown)
        report(Rule::N1, name, Quote(n) + " is a type, not a variable");
    else
        reportUnresolved(Rule::N1, name, "undeclared variable " + Quote(n));
}

// Reports the first syntax error and sets m_failed, which keeps later ones quiet until it is
// cleared. The flag is set even when the switches hide the message, so the state of the parse does
// not depend on what is shown.
void ChunkChecker::syntax(Rule rule, const Token& t, std::string message)
{
    if (m_failed)
        return;
    report(rule, t, std::move(message));
    m_failed = true;
}

// Picks the most telling rule for a token that does not fit: a single "=", a stray ")" and a
// keyword in mid-line have rules of their own, and the rest get the general "expected, found"
// message.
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
    // Names and the kinds from Tok::And onwards are quoted as written in the source; the others
    // are shown by their fixed spelling. This comparison depends on the order of the Tok
    // enumeration.
    std::string found = t.kind == Tok::Name || t.kind >= Tok::And
                            ? Quote(text(t))
                            : std::string(TokenSpelling(t.kind));
    syntax(Rule::S0, t, "expected " + std::string(wanted) + ", found " + found);
}

// Consumes the line break too, so that the parser stands at the start of the next line.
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
    // The end of the text also ends a line, so a last line without a break is accepted.
    if (at(Tok::End))
        return;
    unexpected(peek(), "the end of the line");
    // Leaves the rest of the line unread so that one error does not spoil the parse of the next
    // line.
    skipLine();
}

// ---------------------------------------------------------------------------------------------
// Symbols

std::uint32_t ChunkChecker::addRecord(SymKind kind, const Token& name, TypeId type,
                                      std::uint8_t flags)
{
    // Callers keep the returned index rather than a reference, because a later insertion may move
    // the vector's elements.
    m_d.symbols.emplace_back(kind, name.offset, name.length, type, flags);
    return static_cast<std::uint32_t>(m_d.symbols.size() - 1);
}

// Gives a global its record and id and enters its name in the table if it is free. A refused name
// still takes an id and a place in globalRecords, so that ids and records stay in step; the first
// declaration keeps the name.
std::uint32_t ChunkChecker::declareGlobal(SymKind kind, const Token& name, TypeId type,
                                          std::uint8_t flags)
{
    const std::uint32_t rec = addRecord(kind, name, type, flags);
    // The id must be taken before the count is raised below, since that count is what the new
    // global adds to.
    const std::uint32_t id = m_ctx.nextId();
    // In whole-file mode the entry can be worked out from globalRecords, so no separate entry is
    // stored.
    if (!m_ctx.wholeFile)
        m_ctx.fileGlobals.push_back({m_out.get(), rec, kOpenFile});
    ++m_ctx.fileGlobalCount;
    m_d.globalRecords.push_back(rec);
    const std::string_view n = text(name);
    if (lexicon::IsBuiltinType(n)) {
        report(Rule::N5, name, Quote(n) + " is a built-in type and cannot be declared again");
    } else if (const std::int64_t old = m_ctx.lookup(n); old >= 0) {
        // The list is indexed by the SymKind value, so it must follow the order of that
        // enumeration.
        static constexpr std::array<std::string_view, 6> kinds = {"type",     "global",    "native",
                                                                  "function", "parameter", "local"};
        const auto k = static_cast<std::size_t>(grec(static_cast<std::uint32_t>(old)).kind);
        report(Rule::N5, name, Quote(n) + " is already declared as a " + std::string(kinds[k]));
    } else {
        // The table gets a view of the source text here; run points it at the chunk's own copy
        // later. The flag set next tells run which names need that.
        m_ctx.names->insert(n, id);
        m_d.symbols[rec].addFlag(SymbolRecord::kInNameTable);
    }
    return id;
}

// Returns a position in m_locals, not a record index, so the same number also fits m_localSet. The
// name is compared byte by byte, so case matters.
std::int64_t ChunkChecker::findLocal(std::string_view name) const
{
    for (auto it = m_locals.rbegin(); it != m_locals.rend(); ++it) {
        const std::string_view local = m_out->name(m_d.symbols[*it]);
        // base() points one past the element in forward order, hence the minus 1: for the last of
        // three locals it is 3 - 0 - 1 = 2.
        if (local.size() == name.size() && SameBytes(local.data(), name.data(), name.size()))
            return static_cast<std::int64_t>(it.base() - m_locals.begin() - 1);
    }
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

// Reads a type name and returns its TypeId, or kUnknown after reporting a problem. The type rules
// below accept kUnknown, so one bad type does not set off further errors where it is used.
TypeId ChunkChecker::parseTypeRef(bool inFunctionScope)
{
    const Token t = peek();
    if (t.kind != Tok::Name) {
        unexpected(t, "a type name");
        return kUnknown;
    }
    advance();
    const std::string_view n = text(t);
    // A hiding local is reported, but the lookup goes on, so the real type is still known to the
    // rest of the check.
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
    // The reference is recorded before the kind is tested, so navigation works even on a name that
    // turns out not to be a type.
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
    // Ties the name to its function. m_fn is -1 after reset, and the cast turns that into
    // 4294967295, which lies beyond the real record indexes.
    m_d.symbols[rec].count = static_cast<std::uint32_t>(m_fn);
    // The reference comes before the checks, so a refused parameter or local can still be found at
    // its declaration. It does not enter m_locals, however, so later uses do not resolve to it.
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
    // m_localSet runs parallel to m_locals and must grow with it. Parameters and arrays start as
    // 1, plain locals as 0.
    m_localSet.push_back(kind == SymKind::Parameter || (flags & SymbolRecord::kArray) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Types

TypeId ChunkChecker::root(TypeId t) const
{
    // Follows the parents up to a built-in type. The step limit ends the walk if the parents form
    // a circle, and the result is then kUnknown, which the other rules let pass.
    for (int depth = 0; t >= kFirstDeclared && depth < 4096; ++depth)
        t = grec(t - kFirstDeclared).type;
    return t >= kFirstDeclared ? kUnknown : t;
}

// A type counts as its own subtype, since equality is tested before the first step up.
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

// Decides whether a value of type f may go into a variable of type t. The order matters: kUnknown
// passes first to avoid follow-up errors, then kNothing is refused, and after that the subtype
// chain is tried before the roots are compared.
bool ChunkChecker::assignable(TypeId f, TypeId t) const
{
    if (f == kUnknown || t == kUnknown)
        return true;
    if (f == kNothing || t == kNothing)
        return false;
    if (isSubtype(f, t))
        return true;
    const TypeId rt = root(t);
    // null fits a target with any root except boolean.
    if (f == kNull)
        return rt != kBoolean;
    const TypeId rf = root(f);
    if (rf == kUnknown || rt == kUnknown)
        return true;
    // An integer may widen to a real, but a real does not go into an integer.
    if (rf == kInteger && (rt == kInteger || rt == kReal))
        return true;
    // Equal roots are enough except under handle. Two types that both extend handle share that
    // root without being interchangeable, so they need the subtype chain tested above.
    return rf == rt && rf != kHandle;
}

// Stricter than assignable: an integer does not pass for a real, sharing a root is not enough, and
// null fits only a string, a handle type or an unknown type.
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

void ChunkChecker::lexicalDiagnostic(const LexDiag& d)
{
    // This runs after the parse, when m_sw may belong to another place, so the switches are looked
    // up by the diagnostic's own offset.
    const Switches s = switchesAt(d.offset);
    if (!s.reports(RuleClass(d.rule)))
        return;
    ChunkDiag c;
    c.line = d.line;
    c.column = d.column;
    std::uint32_t len = d.length;
    const std::string_view s2 = m_text.substr(d.offset, d.length);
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

// Applies the optional checks to one token under the switches in force at its offset. report reads
// m_sw, so each branch puts those switches there for the call and then restores the old ones.
void ChunkChecker::tokenCheck(const Token& t)
{
    const Switches s = switchesAt(t.offset);
    if (t.kind == Tok::Percent && s.has(Switches::kNoModuloOperator)) {
        const Switches keep = m_sw;
        m_sw = s;
        report(Rule::O6, t, "the '%' operator is switched off (nomodulooperator)");
        m_sw = keep;
    } else if (t.kind == Tok::Name && t.length > kMaxNameLength &&
               s.has(Switches::kCheckLongNames)) {
        const Switches keep = m_sw;
        m_sw = s;
        report(Rule::O7, t, "a name may be at most 3958 characters long");
        m_sw = keep;
    } else if ((t.kind == Tok::Integer || t.kind == Tok::Real) &&
               s.has(Switches::kCheckNumberLiterals)) {
        const std::string_view v = text(t);
        bool bad = false;
        constexpr std::uint64_t kMax = 2147483647u;
        auto value = [&](std::string_view digits, unsigned base) {
            std::uint64_t x = 0;
            for (char c : digits) {
                // Setting bit 0x20 turns an upper-case letter into lower case, so "F" becomes "f"
                // and then 15.
                const unsigned d = c <= '9' ? static_cast<unsigned>(c - '0')
                                            : static_cast<unsigned>((c | 0x20) - 'a' + 10);
                x = x * base + d;
                // Stopping at the first value over the limit keeps a very long literal from
                // overflowing the 64-bit sum. 2147483647 passes, while 2147483648 comes back as
                // too large.
                if (x > kMax)
                    return kMax + 1;
            }
            return x;
        };
        if (t.kind == Tok::Integer) {
            // The prefix picks the base: "$" and "0x" mean 16, another leading 0 means 8, and the
            // rest is decimal. A lone "0" has size 1 and so counts as decimal.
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
            // A real is checked in two parts. The whole part must fit the integer limit, and a
            // fraction of ten or more digits is reported unless it is all zeros: 0.1234567890 is
            // reported, 0.0000000000 is not.
            bad = value(v.substr(0, dot), 10) > kMax ||
                  (frac.size() >= 10 && frac.find_first_not_of('0') != std::string_view::npos);
        }
        if (bad) {
            const Switches keep = m_sw;
            m_sw = s;
            report(Rule::O8, t, "a number literal beyond the 32-bit range or precision");
            m_sw = keep;
        }
    }
}

std::shared_ptr<ChunkResult> ChunkChecker::run()
{
    // Ids are handed out during the parse, so the first one must be noted now for the pass at the
    // end that matches ids to records.
    const std::uint32_t firstGlobal = m_ctx.nextId();
    // With a shared result the draft already holds earlier chunks, so it must not be cleared or
    // set up again.
    if (!m_shared) {
        m_d.clear();
        m_out->draft = &m_d;
        m_out->kind = m_src.kind();
        m_out->envBefore = m_ctx.envHash;
    }
    m_text = m_src.rest();
    m_d.text = m_text;
    m_sw = m_ctx.fileSwitches;
    constexpr std::uint16_t kTokenSwitches =
        Switches::kNoModuloOperator | Switches::kCheckLongNames | Switches::kCheckNumberLiterals;
    if (m_src.kind() == ChunkResult::Kind::Function) {
        m_fnSwitches = annotationSwitches();
        // This is a quick gate: tokens are looked at if the file or the function turns on one of
        // the three checks. tokenCheck then decides by the switches at the token's offset.
        m_tokenChecks = ((m_ctx.fileSwitches.bits | m_fnSwitches.bits) & kTokenSwitches) != 0;
        parseFunction();
    } else {
        m_tokenChecks = (m_ctx.fileSwitches.bits & kTokenSwitches) != 0;
        parseDeclarations();
    }
    // The source has reached the chunk's end: its extent is known now.
    const std::string_view chunkText = m_src.chunkText();
    if (m_shared) {
        m_out->lineBreaks += m_src.lineBreaks();
    } else {
        m_out->closed = m_src.closed();
        m_out->lineBreaks = m_src.lineBreaks();
    }
    if (!m_shared && m_out->kind == ChunkResult::Kind::Declarations) {
        // Later chunks depend on all of a declarations chunk: its whole text is its interface.
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ chunkText.size();
        // Takes eight bytes at a time and the rest singly, so 20 bytes make two words and four
        // single bytes. memcpy avoids reading a word from an unaligned address.
        std::size_t i = 0;
        for (; i + 8 <= chunkText.size(); i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, chunkText.data() + i, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        for (; i < chunkText.size(); ++i)
            h = (h ^ static_cast<unsigned char>(chunkText[i])) * 0x100000001B3ull;
        m_out->interfaceHash = h;
    }
    // When function bodies are not to be checked, a function chunk's lexical diagnostics are still
    // taken from the source but thrown away.
    if (m_ctx.settings.functionBodies || m_src.kind() == ChunkResult::Kind::Declarations)
        m_src.takeLexDiags([this](const LexDiag& d) { lexicalDiagnostic(d); });
    else
        m_src.takeLexDiags([](const LexDiag&) {});
    // The first dialect line found is kept, which matters for a shared result that sees several
    // chunks.
    if (m_src.dialectLine() >= 0 && m_out->dialectLine() < 0) {
        m_out->extra().dialectLine = m_src.dialectLine();
        m_out->extra().dialectWhat = m_src.dialectWhat();
    }
    if (!m_shared) {
        m_out->freeze(chunkText, m_ctx.settings.navigation);
        // The names the table took from the checked text now live in the chunk's own copy.
        const std::string_view text = m_out->text();
        for (std::uint32_t g = 0; g < m_out->globalCount(); ++g) {
            const SymbolRecord r = m_out->symbol(m_out->globalRecord(g));
            // A refused duplicate has an id but owns no table entry, so there is nothing to
            // repoint for it.
            if (r.has(SymbolRecord::kInNameTable))
                m_ctx.names->repoint(firstGlobal + g, text.data() + r.nameOffset);
        }
    }
    return m_out;
}

// Returns the parse state to its start. A new field that holds state of one chunk belongs here as
// well. The draft is left alone, because a shared one must survive from chunk to chunk; run clears
// it when it is not shared.
void ChunkChecker::reset()
{
    m_head = 0;
    m_have = 0;
    m_consumedEnd = 0;
    m_tokenChecks = false;
    m_hashingHeader = false;
    m_headerHash = 0;
    m_sw = {};
    m_fnSwitches = {};
    m_fnSwitchFrom = 0xFFFFFFFFu;
    m_failed = false;
    m_fn = -1;
    m_fnId = -1;
    m_returns = kNothing;
    m_fnConstant = false;
    m_locals.clear();
    m_localSet.clear();
    m_setGlobals.clear();
    m_blocks.clear();
    m_unwinding = false;
    m_sawStatement = false;
    m_loopDepth = 0;
    m_where = Where::TopLevel;
    m_lastTopIsReturn = false;
    m_lastTopReturn = {};
    m_lastTopReturnOffset = 0xFFFFFFFFu;
    m_blockFirstGlobal = 0;
    m_earlyReads.clear();
    m_args.clear();
    m_exprDepth = 0;
}

std::shared_ptr<ChunkResult> ChunkChecker::check()
{
    reset();
    m_out = m_shared ? m_wholeFile : std::make_shared<ChunkResult>();
    auto result = run();
    // The hash moves on only after run, which recorded the old value in envBefore and worked out a
    // declarations chunk's interface hash.
    if (!m_shared)
        m_ctx.advanceHash(*result);
    // Gives up the checker's own hold on the result, so the caller's pointer does not share
    // ownership with it.
    m_out.reset();
    return result;
}

std::shared_ptr<ChunkResult> CheckChunk(ChunkSource& source, PassContext& context,
                                        std::shared_ptr<ChunkResult> into)
{
    // A new checker is built for each call, so what one chunk passes to the next travels through
    // the context, the source or the shared result.
    ChunkChecker checker(source, context, std::move(into));
    return checker.check();
}

} // namespace jass::detail

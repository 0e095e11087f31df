// Expressions: operators by precedence, variables, array elements, calls and code references,
// with their types.
#include "ChunkChecker.h"

#include "Environment.h"
#include "JassLexicon.h"

#include <algorithm>
#include <span>

namespace jass::detail {

// Parses expressions by recursive descent and works out their types on the way back up. Control
// runs from parseExpr through parseBinary, parseOperand and parseSigned to parsePrimary, which
// returns to parseExpr for brackets, indexes and arguments. Each step hands back an ExprInfo with
// the type, the first and last token, a referenced function or -1, and whether it is a bare string
// literal. A type error is reported and parsing goes on, often with an unknown type that quiets
// follow-up findings, while m_failed makes the callers unwind. m_where selects the rules for
// global initialisers, local initialisers and bodies.
void ChunkChecker::checkBoolean(const ExprInfo& e, Rule rule, std::string_view what)
{
    if (!assignable(e.type, kBoolean))
        report(rule, e.first, e.last,
               std::string(what) + " must be a boolean, not " + typeName(e.type));
}

void ChunkChecker::checkAssign(const ExprInfo& e, TypeId target, Rule rule, std::string_view what)
{
    if (!assignable(e.type, target))
        report(rule, e.first, e.last,
               std::string(what) + " of type " + typeName(e.type) + " does not fit " +
                   typeName(target));
}

namespace {

// How tightly a binary operator binds (higher binds tighter), or 0 for a token that is none.
// Prefix `not` sits at level 5, between the comparisons and the sums.
int BinaryLevel(Tok k)
{
    switch (k) {
    // 'and' binds more loosely than 'or' here, so 'a or b and c or d' is read as '(a or b) and (c
    // or d)'.
    case Tok::And:
        return 1;
    case Tok::Or:
        return 2;
    case Tok::Eq:
    case Tok::Ne:
        return 3;
    case Tok::Lt:
    case Tok::Gt:
    case Tok::Le:
    case Tok::Ge:
        return 4;
    case Tok::Plus:
    case Tok::Minus:
        return 6;
    case Tok::Star:
    case Tok::Slash:
    case Tok::Percent:
        return 7;
    default:
        return 0;
    }
}

// No binary operator has this level, so the operand of 'not' can be read one level up without
// taking in a comparison.
constexpr int kNotLevel = 5;

} // namespace

ExprInfo ChunkChecker::parseExpr()
{
    // Brackets, indexes and call arguments all come back through here, so this check keeps deeply
    // nested input from using up the stack.
    Nest nest(*this);
    if (nest.tooDeep())
        return fail(peek());
    return parseBinary(1);
}

// An operand, then the binary operators of `level` and tighter, left to right; a tighter
// operator's right side is read first.
ExprInfo ChunkChecker::parseBinary(int level)
{
    ExprInfo l = parseOperand(level);
    while (!m_failed) {
        const Tok op = kind();
        const int opLevel = BinaryLevel(op);
        if (opLevel == 0 || opLevel < level)
            break;
        advance();
        // Asking for one level more makes operators of equal level group to the left. In '1 - 2 -
        // 3' the right side is read at level 7 and stops after 2, so '1 - 2' is combined first and
        // the loop then takes '- 3'.
        const ExprInfo r = parseBinary(opLevel + 1);
        if (m_failed)
            break;
        l = combine(op, l, r);
    }
    return l;
}

// `not` where the level allows it, else a signed operand.
ExprInfo ChunkChecker::parseOperand(int level)
{
    // Above level 5 a 'not' is left for parsePrimary, which rejects it. So 'a == not b' parses,
    // since the right side is read at level 4, while 'a + not b' does not, since its right side is
    // read at level 7.
    if (level > kNotLevel || !at(Tok::Not))
        return parseSigned();
    // A run such as 'not not not a' recurses without passing through parseExpr, so it needs its
    // own depth check.
    Nest nest(*this);
    if (nest.tooDeep())
        return fail(peek());
    const Token first = peek();
    advance();
    // The operand of `not` is another `not` or a sum.
    const ExprInfo o = at(Tok::Not) ? parseOperand(kNotLevel) : parseBinary(kNotLevel + 1);
    if (m_failed)
        return o;
    checkBoolean(o, Rule::T1, "the operand of 'not'");
    // The result is boolean even after a finding, so the enclosing operator does not complain
    // about the same operand again.
    return {kBoolean, first, o.last, -1, false};
}

// The type of `l op r`, with the findings of the operator's rule.
ExprInfo ChunkChecker::combine(Tok op, const ExprInfo& l, const ExprInfo& r)
{
    switch (op) {
    case Tok::And:
    case Tok::Or: {
        const bool isAnd = op == Tok::And;
        checkBoolean(l, Rule::T1, isAnd ? "the left side of 'and'" : "the left side of 'or'");
        checkBoolean(r, Rule::T1, isAnd ? "the right side of 'and'" : "the right side of 'or'");
        return {kBoolean, l.first, r.last, -1, false};
    }
    case Tok::Eq:
    case Tok::Ne: {
        // Comparing the roots lets two different types that share a root be compared. Numbers may
        // mix, so an integer against a real passes, and an unknown side passes because its type
        // cannot be judged.
        const TypeId a = root(l.type);
        const TypeId b = root(r.type);
        const bool ok = a == kUnknown || b == kUnknown || l.type == kNull || r.type == kNull ||
                        (numeric(l.type) && numeric(r.type)) || (a == b && a != kNothing);
        if (!ok)
            report(Rule::T7, l.first, r.last,
                   "cannot compare " + typeName(l.type) + " with " + typeName(r.type));
        return {kBoolean, l.first, r.last, -1, false};
    }
    case Tok::Lt:
    case Tok::Gt:
    case Tok::Le:
    case Tok::Ge: {
        // A null may be ordered against a side that is not null itself. For 'null < 1' the left
        // side passes by the second clause and the right side as a number, so nothing is reported.
        const bool lok = numeric(l.type) || (l.type == kNull && r.type != kNull);
        const bool rok = numeric(r.type) || (r.type == kNull && l.type != kNull);
        if (!lok || !rok)
            report(Rule::T6, l.first, r.last,
                   "cannot order " + typeName(l.type) + " and " + typeName(r.type));
        return {kBoolean, l.first, r.last, -1, false};
    }
    default:
        break;
    }
    // Arithmetic.
    const TypeId a = root(l.type);
    const TypeId b = root(r.type);
    TypeId result = kUnknown;
    if (op == Tok::Percent) {
        const bool lok = a == kInteger || a == kUnknown;
        const bool rok = b == kInteger || b == kUnknown;
        if (!lok || !rok)
            report(Rule::T4, l.first, r.last,
                   std::string("'%' needs integers: the ") +
                       (!lok && !rok ? "both sides are"
                        : !lok       ? "left side is"
                                     : "right side is") +
                       " " + typeName(!lok ? l.type : r.type));
        // '%' gives an integer even when a side was wrong, so '5 % 2.0' is reported once, for its
        // right side, and the expression around it is checked as usual.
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
        // The result stays unknown in this case, so an operator further out does not report the
        // same mistake again.
        report(Rule::T3, l.first, r.last,
               "cannot apply '" + std::string(TokenSpelling(op)) + "' to " + typeName(l.type) +
                   " and " + typeName(r.type));
    }
    return {result, l.first, r.last, -1, false};
}

// Reads the sign with its operand before any binary operator is looked at, so '-a * b' is '(-a) *
// b'. Signs may be stacked, each one a recursive call, hence the depth check.
ExprInfo ChunkChecker::parseSigned()
{
    if (!at(Tok::Plus) && !at(Tok::Minus))
        return parsePrimary();
    Nest nest(*this);
    if (nest.tooDeep())
        return fail(peek());
    const Token first = peek();
    const Tok op = kind();
    advance();
    const ExprInfo o = parseSigned();
    if (m_failed)
        return o;
    const TypeId r = root(o.type);
    if (r != kUnknown && (o.type == kNull || (r != kInteger && r != kReal))) {
        report(Rule::T5, first, o.last,
               "prefix '" + std::string(TokenSpelling(op)) + "' needs a number, not " +
                   typeName(o.type));
        return {kUnknown, first, o.last, -1, false};
    }
    // The operand's own type is kept, and the extent now starts at the sign. The string literal
    // flag and the code reference do not carry over.
    return {o.type, first, o.last, -1, false};
}

ExprInfo ChunkChecker::parsePrimary()
{
    const Token t = peek();
    const Token& here = t;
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
        // Only a bare literal token sets the last field, which parseCall reads to collect the
        // arguments of StringHash.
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
            // At the line's end the bracket is simply missing; any other token is named as the
            // unexpected one.
            if (atLineEnd())
                syntax(Rule::S8, peek(), "')' is missing");
            else
                unexpected(peek(), "')'");
            return fail(here);
        }
        const Token last = peek();
        advance();
        // The brackets pass on the type and widen the extent, but drop the literal flag and the
        // code reference. 'StringHash(("a"))' therefore records no literal.
        return {e.type, here, last, -1, false};
    }
    case Tok::Name:
        advance();
        // The name is already consumed, so the next token alone decides between a call and a
        // variable. Both callees rely on that position.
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

// Looks for a local first, so a local or parameter hides a global of the same name. A name that
// cannot be used leaves known false, which holds back the array findings below, but an index
// behind it is still parsed so that its own names are checked.
ExprInfo ChunkChecker::parseVariable(const Token& name)
{
    const Token& first = name;
    const std::string_view n = text(name);
    TypeId type = kUnknown;
    bool isArray = false;
    bool known = true;
    bool uninitialised = false;
    const std::int64_t l = findLocal(n);
    if (l >= 0) {
        const std::uint32_t rec = m_locals[static_cast<std::size_t>(l)];
        // kLocalBit keeps a local's record index apart from the ids of globals, which share the
        // same reference list.
        addRef(name, kLocalBit | rec);
        type = m_d.symbols[rec].type;
        isArray = m_d.symbols[rec].has(SymbolRecord::kArray);
        // m_localSet runs parallel to m_locals, so both are read with the same index. A bare array
        // name is left out of I1, since A2 below already covers it.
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
            // O4 applies only inside functions and only under its switch. It stays silent once
            // m_setGlobals holds this global.
            if (unset && (m_where == Where::Body || m_where == Where::LocalInit) &&
                m_sw.has(Switches::kCheckGlobalsInit) &&
                std::find(m_setGlobals.begin(), m_setGlobals.end(), gid) == m_setGlobals.end())
                report(Rule::O4, name,
                       "the global " + Quote(n) +
                           " has no initialiser and this function has not set it");
        } else {
            reportNotAVariable(name, r.kind);
            known = false;
        }
    } else if (m_where == Where::GlobalInit) {
        // I3 when the globals block declares it further down: known at the block's end.
        m_earlyReads.push_back(name);
        known = false;
    } else {
        reportNoVariable(name);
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
            report(Rule::A4, idx.first, idx.last,
                   "an array index must be an integer, not " + typeName(idx.type));
        if (!at(Tok::RBracket)) {
            unexpected(peek(), "']'");
            return fail(first);
        }
        const Token last = peek();
        advance();
        // An element has the array's declared type. For an unknown name or a variable that is no
        // array the type is unknown, because the finding has already been made.
        return {known && isArray ? type : kUnknown, first, last, -1, false};
    }
    if (known && isArray) {
        report(Rule::A2, name, "the array " + Quote(n) + " needs an index");
        return {kUnknown, first, first, -1, false};
    }
    return {type, first, first, -1, false};
}

// Expects the name to be consumed and '(' to be next. Only the global table is searched, so a
// local of the same name does not hide a function from a call. Arguments are parsed even when the
// name does not resolve, so mistakes inside them are still found.
ExprInfo ChunkChecker::parseCall(const Token& name)
{
    const Token& first = name;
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
        if (BuiltinType(n) != kUnknown)
            report(Rule::N2, name, Quote(n) + " is a type, not a function");
        else
            reportUnresolved(Rule::N2, name, "undeclared function " + Quote(n));
    }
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
    const Token last = peek();
    advance();
    // Taken only after the last argument is pushed, because a push can move the vector's storage.
    // Nothing below parses further, so the span stays valid until the guard runs.
    const std::span<const ExprInfo> args(m_args.data() + base, m_args.size() - base);
    if (args.size() > kMaxCallArguments)
        report(Rule::C4, name, "a call may pass at most 31 arguments");
    // Without a resolved callee there are no parameters to compare with, and the rules below do
    // not apply.
    if (fn < 0)
        return {kUnknown, first, last, -1, false};
    const auto gid = static_cast<std::uint32_t>(fn);
    const GlobalEntry& e = m_ctx.entry(gid);
    const SymbolRecord r = e.rec();
    // The mark covers just the surplus: with two parameters and four arguments it runs from the
    // third to the fourth.
    if (r.paramCount < args.size()) {
        report(Rule::C1, args[r.paramCount].first, args.back().last,
               Quote(n) + " takes " + std::to_string(r.paramCount) + " argument" +
                   (r.paramCount == 1 ? "" : "s") + ", not " + std::to_string(args.size()));
    } else if (r.paramCount > args.size()) {
        std::string missing;
        // Lists the names of the parameters that got no argument. With three parameters and one
        // argument, the second and third are named.
        for (std::size_t p = args.size(); p < r.paramCount; ++p) {
            if (!missing.empty())
                missing += ", ";
            missing += e.chunk->name(e.chunk->symbol(r.aux + static_cast<std::uint32_t>(p)));
        }
        report(Rule::C2, last, Quote(n) + " is missing arguments: " + missing);
    }
    // Stops at the shorter of the two lists, so the types of the arguments that do have a
    // parameter are checked even when the count is wrong.
    for (std::size_t a = 0; a < args.size() && a < r.paramCount; ++a) {
        const TypeId want = e.chunk->symbol(r.aux + static_cast<std::uint32_t>(a)).type;
        if (!assignable(args[a].type, want))
            report(Rule::C3, args[a].first, args[a].last,
                   "argument " + std::to_string(a + 1) + " of " + Quote(n) + ": " +
                       typeName(args[a].type) + " does not fit " + typeName(want));
    }
    // The rule concerns calls inside the function itself, so the initialisers of globals are left
    // out even if m_fnConstant is set.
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
            // A negative codeRef means that the argument is no direct reference to a known
            // function, so there is no return type to look at.
            if (a.codeRef < 0)
                continue;
            const TypeId ret = grec(static_cast<std::uint32_t>(a.codeRef)).type;
            if (root(ret) != kBoolean && ret != kUnknown)
                report(Rule::O2, a.first, a.last,
                       "a function passed to " + std::string(n) + " must return boolean");
        }
    }
    // Records the hash only when the first argument is one literal token, which is why its first
    // and last offsets must agree. The substr call strips the quotes: a five-character token "abc"
    // yields the three characters after the first.
    if (m_sw.has(Switches::kCheckStringHash) && n == "StringHash" && !args.empty() &&
        args[0].stringLiteral && args[0].first.offset == args[0].last.offset) {
        const Token& lit = args[0].first;
        m_out->extra().hashedLiterals.push_back({StringHash(text(lit).substr(1, lit.length - 2)),
                                                 lit.offset, lit.length, lit.line, lit.column});
    }
    return {r.kind == SymKind::Function || r.kind == SymKind::Native ? r.type : kUnknown, first,
            last, -1, false};
}

// Reads 'function' and a name, and returns type code even if the name does not resolve, so the
// surrounding check sees the type that was meant. The reference is -1 unless the name is a
// function or native; parseCall uses it to look up the return type for Filter and Condition.
ExprInfo ChunkChecker::parseCodeRef()
{
    const Token first = peek();
    advance();
    const Token name = peek();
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
            // Separate tests, so a native that takes parameters gets both findings.
            if (r.paramCount > 0)
                report(Rule::D1, name, "a code reference must name a function that takes nothing");
            if (r.kind == SymKind::Native)
                report(Rule::D2, name, "a native cannot be used as code");
        } else {
            report(Rule::N2, name, Quote(n) + " is not a function");
        }
    } else {
        if (BuiltinType(n) != kUnknown)
            report(Rule::N2, name, Quote(n) + " is a type, not a function");
        else
            reportUnresolved(Rule::N2, name, "undeclared function " + Quote(n));
    }
    Token last = name;
    if (at(Tok::LParen)) {
        const Token open = peek();
        advance();
        // Skips a mistaken argument list by counting brackets, without checking what is inside.
        // For '(g(1), 2)' the depth goes 1, 2, 1, 0 and the loop stops on the last ')', which is
        // not consumed yet and so can serve as the end of the marked range.
        int depth = 1;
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
        last = peek();
        advance();
        report(Rule::S19, open, last, "a code reference takes no argument list");
    }
    return {kCode, first, last, ref, false};
}

} // namespace jass::detail

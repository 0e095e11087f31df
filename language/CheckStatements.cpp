// Statements and blocks: locals, set, call, if, loop, exitwhen, return and the missing-return
// analysis.
#include "ChunkChecker.h"

#include "Environment.h"
#include "JassLexicon.h"

#include <algorithm>
#include <span>

namespace jass::detail {

// Parses and checks the statements of a function body by recursive descent. parseBlock reads
// statements until a closer or the end of input, parseStatement picks a handler by the first
// token, and parseIf and parseLoop push an entry on m_blocks, call parseBlock again and pop it. A
// closer belonging to an outer block sets m_unwinding, which makes the inner blocks return without
// consuming it. The result of parseBlock says whether the block counts as returning, and
// m_lastTopIsReturn whether the body ends in a return with a value. Here, tokens other than
// 'endloop' and 'endfunction' are matched against an open if.
bool ChunkChecker::closerMatches(Tok closer) const
{
    BlockKind want = BlockKind::If;
    if (closer == Tok::Endloop)
        want = BlockKind::Loop;
    else if (closer == Tok::Endfunction)
        want = BlockKind::Function;
    return !m_blocks.empty() && m_blocks.back().kind == want;
}

// Returns true if one of the block's own statements returns, and leaves the closer unread for the
// caller. The block's entry must already be on m_blocks. When a loop holds an unclosed if,
// 'endloop' is reported inside the if, parseIf pops its entry, and the loop's parseBlock then
// meets the same 'endloop', matches it and clears m_unwinding.
bool ChunkChecker::parseBlock()
{
    bool returns = false;
    for (;;) {
        // A failure belongs to one statement; without this reset the checks in the next one would
        // be skipped.
        m_failed = false;
        const Token t = peek();
        if (t.kind == Tok::End) {
            // Only the innermost open block is reported at the end of input; the flag keeps the
            // enclosing ones silent as they return.
            if (!m_unwinding) {
                const OpenBlock& b = m_blocks.back();
                report(Rule::S11, b.token,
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
            const bool outer = std::any_of(m_blocks.begin(), m_blocks.end(),
                                           [&](const OpenBlock& b) { return b.kind == want; });
            // The closer has an owner further out, so it stays unread for that block. With no such
            // owner it is reported, its line is skipped and this block goes on.
            if (outer) {
                if (!m_unwinding) {
                    const OpenBlock& b = m_blocks.back();
                    report(Rule::S11, t, t,
                           "'" + std::string(TokenSpelling(t.kind)) + "' found while the " +
                               std::string(BlockName(b.kind)) +
                               " opened on line {line} is still open",
                           b.token.line);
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
        const bool top = m_blocks.size() == 1;
        const bool r = parseStatement();
        // Parsed before the || so that statements after a return are still checked.
        returns = returns || r;
        // Empty lines and locals leave the flag as it was. The offsets agree only if parseReturn
        // got through a value for this very token, so a bare return or a failed expression gives
        // false.
        if (top && t.kind != Tok::Newline && t.kind != Tok::Local)
            m_lastTopIsReturn = t.kind == Tok::Return && m_lastTopReturnOffset == t.offset;
    }
}

bool ChunkChecker::parseStatement()
{
    const Token t = peek();
    bool returns = false;
    // 'debug' and tokens that turn out to be errors count as statements too, so a local after
    // either gets S3.
    if (t.kind != Tok::Newline && t.kind != Tok::Local && t.kind != Tok::Constant)
        m_sawStatement = true;
    switch (t.kind) {
    case Tok::Newline:
        advance();
        return false;
    case Tok::Local:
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
        // Several 'debug' words in a row are read as one prefix.
        while (at(Tok::Debug))
            advance();
        switch (kind()) {
        case Tok::Set:
        case Tok::Call:
        case Tok::If:
        case Tok::Loop:
        case Tok::Exitwhen:
        case Tok::Return:
            parseStatement();
            return false; // a debug statement never counts as returning
        default:
            unexpected(peek(), "a statement after 'debug'");
            skipLine();
            return false;
        }
    case Tok::Type:
        syntax(Rule::S13, t, "types are declared only outside functions");
        skipLine();
        return false;
    case Tok::Name:
        // One token of lookahead tells the likely slip: 'Foo(' lacks 'call', 'unit u' lacks
        // 'local'.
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

// The variable is declared before its initialiser is read but marked in m_localSet only
// afterwards, so an initialiser that names its own variable meets it while it is not yet marked.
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
        const Token name = peek();
        if (!checkDeclName(name, "a local name")) {
            skipLine();
            return;
        }
        advance();
        // Reported without stopping: declareLocal still runs, so later uses can find the name.
        if (type == kCode)
            report(Rule::A6, name, "there are no arrays of type code");
        declareLocal(SymKind::Local, name, type, SymbolRecord::kArray);
        if (at(Tok::Assign))
            syntax(Rule::A1, peek(), "an array cannot have an initialiser");
        finishLine();
        return;
    }
    const Token name = peek();
    if (!checkDeclName(name, "a local name")) {
        skipLine();
        return;
    }
    advance();
    declareLocal(SymKind::Local, name, type, 0);
    if (at(Tok::Assign)) {
        advance();
        // Tells parseExpr where the expression stands; it must go back to Body before the next
        // statement is read.
        m_where = Where::LocalInit;
        const ExprInfo e = parseExpr();
        m_where = Where::Body;
        if (!m_failed)
            checkAssign(e, type, Rule::T1, "the initialiser");
        // Runs even if the initialiser failed to parse, so that a broken one does not also leave
        // the local unmarked.
        if (const std::int64_t l = findLocal(text(name)); l >= 0)
            m_localSet[static_cast<std::size_t>(l)] = 1;
    } else if (!atLineEnd()) {
        syntax(Rule::S17, peek(), "'=' is missing before the initialiser");
    }
    finishLine();
}

// Resolves the target first, then reads an optional index, '=' and the value. An unknown or
// unsuitable name is reported, but parsing goes on with type kUnknown so that the index and the
// value are still read.
void ChunkChecker::parseSet()
{
    advance();
    const Token name = peek();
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
    // Locals are searched first, so a local hides a global of the same name.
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
            reportNotAVariable(name, r.kind);
            known = false;
        }
    } else {
        reportNoVariable(name);
        known = false;
    }
    if (at(Tok::LBracket)) {
        advance();
        if (known && !isArray)
            report(Rule::A3, name, Quote(n) + " is not an array");
        const ExprInfo idx = parseExpr();
        if (!m_failed && !assignable(idx.type, kInteger))
            report(Rule::A4, idx.first, idx.last,
                   "an array index must be an integer, not " + typeName(idx.type));
        if (!m_failed && !at(Tok::RBracket))
            unexpected(peek(), "']'");
        else
            advance();
    } else if (known && isArray) {
        // The type is dropped so that the value is not compared with the array's element type.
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
    // Marked after the value is parsed: in 'set x = x + 1' the x on the right is read before this
    // assignment counts.
    if (l >= 0)
        m_localSet[static_cast<std::size_t>(l)] = 1;
    // The list can hold a global several times, once per assignment, and takes in constants
    // reported above.
    if (global >= 0)
        m_setGlobals.push_back(static_cast<std::uint32_t>(global));
    finishLine();
}

void ChunkChecker::parseCallStatement()
{
    advance();
    const Token name = peek();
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

// Returns false if the block may be opened. Otherwise it reports once and skips the block, so the
// caller must return without pushing an entry or looking for a closer. An 'endfunction' is left
// unread for the function's own block.
bool ChunkChecker::tooDeep(const Token& open)
{
    // m_blocks includes the function's entry, so its size is one more than the number of ifs and
    // loops open around this one.
    if (m_blocks.size() <= kMaxNesting)
        return false;
    syntax(Rule::S0, open, "blocks nested deeper than 200 levels are not supported");
    // One finding for the whole block: nothing in it is read, up to the line after its closer
    // (or the function's end), counting the blocks opened and closed inside.
    std::size_t depth = 0;
    while (!at(Tok::End)) {
        while (at(Tok::Debug))
            advance();
        const Tok k = kind();
        if (k == Tok::Endfunction)
            return true;
        // The first round sees the opener itself, so depth is at least 1 before a closer is
        // counted. For if, loop, endloop, endif it runs 1, 2, 1, 0 and the skip ends.
        if (k == Tok::If || k == Tok::Loop) {
            ++depth;
        } else if ((k == Tok::Endif || k == Tok::Endloop) && --depth == 0) {
            skipLine();
            return true;
        }
        skipLine();
    }
    return true;
}

// Returns true only if there is an 'else' and every branch returns. Without 'else' control can
// pass by the branches, so the result is false even when they all return.
bool ChunkChecker::parseIf()
{
    const Token open = peek();
    if (tooDeep(open))
        return false;
    advance();
    m_blocks.push_back({BlockKind::If, open});
    // Reads a condition, its 'then' and the rest of the line. After a failure the branch is still
    // checked, since parseBlock clears m_failed.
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
        // While unwinding, the current token belongs to an outer block, so it is left alone and
        // only the entry is popped.
        if (m_unwinding || at(Tok::End) || !closerMatches(kind()))
            break;
        const Token t = peek();
        if (t.kind == Tok::Elseif) {
            if (hasElse)
                report(Rule::S0, t, "'elseif' after 'else'");
            advance();
            condition();
            // parseBlock stands first in the && so that the branch is read even if an earlier one
            // did not return.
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

// Counts as returning if a statement directly in the body does; an 'exitwhen' does not change
// that.
bool ChunkChecker::parseLoop()
{
    const Token open = peek();
    if (tooDeep(open))
        return false;
    advance();
    finishLine();
    m_blocks.push_back({BlockKind::Loop, open});
    // Counts loops only, so an 'exitwhen' in an if within a loop is accepted.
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
    const Token t = peek();
    advance();
    if (m_loopDepth == 0)
        report(Rule::S12, t, "'exitwhen' outside a loop");
    // The condition is read and checked even outside a loop.
    const ExprInfo c = parseExpr();
    if (!m_failed)
        checkBoolean(c, Rule::T2, "the condition");
    finishLine();
}

// A bare return is accepted when the result type is kNothing or kUnknown. A value gets R1 in a
// function returning nothing, and otherwise R3 if its type does not fit, unless the kReturnBug
// switch is on.
void ChunkChecker::parseReturn()
{
    const Token t = peek();
    advance();
    if (atLineEnd()) {
        if (m_returns != kNothing && m_returns != kUnknown)
            report(Rule::R2, t, "the function must return a value of type " + typeName(m_returns));
        finishLine();
        return;
    }
    const ExprInfo e = parseExpr();
    if (!m_failed) {
        if (m_returns == kNothing)
            report(Rule::R1, e.first, e.last, "a function returning nothing cannot return a value");
        else if (!m_sw.has(Switches::kReturnBug) && !returnCompatible(e.type, m_returns))
            report(Rule::R3, e.first, e.last,
                   "cannot return " + typeName(e.type) + " from a function returning " +
                       typeName(m_returns));
        // Written for nested returns and for ones just reported too; parseBlock compares the
        // offset to tell whether the record belongs to its top-level statement.
        m_lastTopReturn = e;
        m_lastTopReturnOffset = t.offset;
    }
    finishLine();
}

} // namespace jass::detail

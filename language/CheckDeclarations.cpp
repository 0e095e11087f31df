// Declarations: types, the globals block, natives and function headers with their bodies.
#include "ChunkChecker.h"

#include "Environment.h"
#include "JassLexicon.h"

#include <algorithm>
#include <span>

namespace jass::detail {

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
    const TypeId parent = parseTypeRef(false);
    if (!m_failed)
        declareGlobal(SymKind::Type, name, parent, 0);
    finishLine();
}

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
    for (std::size_t j = m_i; j < m_toks.size() && m_toks[j].kind != Tok::Endglobals; ++j) {
        const Token& t = m_toks[j];
        if (t.kind == Tok::Name && j > 0 && j + 1 < m_toks.size() &&
            (m_toks[j - 1].kind == Tok::Name || m_toks[j - 1].kind == Tok::Array) &&
            (m_toks[j + 1].kind == Tok::Assign || m_toks[j + 1].kind == Tok::Newline))
            m_laterGlobals.push_back(text(t));
    }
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
        case Tok::End:
        case Tok::Function:
        case Tok::Native:
        case Tok::Type:
        case Tok::Globals:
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
        m_where = Where::GlobalInit;
        const ExprInfo e = parseExpr();
        m_where = Where::TopLevel;
        if (!m_failed)
            checkAssign(e, type, Rule::T1, "the initialiser");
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
    m_locals.clear();
    m_localSet.clear();
    m_fn = -1;
    finishLine();
}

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
    std::size_t headerRaw = 0;
    while (headerRaw < m_in.tokens.size() && m_in.tokens[headerRaw].offset < peek().offset)
        ++headerRaw;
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
    m_blocks.push_back({BlockKind::Function, index(kw)});
    const Token& name = peek();
    std::int64_t rec = -1;
    if (checkDeclName(name, "a function name")) {
        advance();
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
        if (m_sw.has(Switches::kReturnBug) && m_lastTopIsReturn &&
            !returnCompatible(m_lastTopReturn.type, m_returns))
            report(Rule::R3, tok(m_lastTopReturn.first), tok(m_lastTopReturn.last),
                   "cannot return " + typeName(m_lastTopReturn.type) +
                       " from a function returning " + typeName(m_returns));
    }
    while (!at(Tok::End)) {
        m_failed = false;
        unexpected(peek(), "the end of the function");
        skipLine();
    }
}

} // namespace jass::detail

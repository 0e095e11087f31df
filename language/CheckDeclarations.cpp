// Declarations: types, the globals block, natives and function headers with their bodies.
#include "ChunkChecker.h"

#include "Environment.h"
#include "JassLexicon.h"

#include <algorithm>
#include <span>

namespace jass::detail {

// Checks top-level JASS declarations token by token, filling the chunk's symbol and reference
// tables while it reports findings. parseDeclarations picks a parser from the next token and
// clears m_failed each round, so an error in one declaration does not carry into the next. A
// globals block runs its own loop and settles names read too early before it ends. Natives and
// functions share parseParams, which stores parameters right behind their owner. parseFunction
// reads the header under the file's switches, then the body under the function's own, and goes on
// to the end of the tokens.
void ChunkChecker::parseDeclarations()
{
    while (!at(Tok::End)) {
        m_failed = false;
        const Token t = peek();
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
            // One token of lookahead decides here, because parseNative consumes the 'constant'
            // itself and must still find it in place.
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
    const Token name = peek();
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
    // The name's reference comes first, so that references stay in text order.
    const std::size_t refs = m_d.refs.size();
    // nextId is the id that declareGlobal will hand out below, so nothing may be declared between
    // the two calls.
    addRef(name, m_ctx.nextId());
    const TypeId parent = parseTypeRef(false);
    if (!m_failed)
        declareGlobal(SymKind::Type, name, parent, 0);
    else
        m_d.refs.resize(refs);
    finishLine();
}

void ChunkChecker::parseGlobals()
{
    const Token open = peek();
    // A second block is reported but still parsed, so its globals are declared and later uses of
    // them resolve.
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
    // Marks where this block's globals start, so that resolveLaterGlobals leaves out globals
    // declared earlier in the chunk.
    m_blockFirstGlobal = m_d.globalRecords.size();
    m_earlyReads.clear();
    for (;;) {
        m_failed = false;
        const Token t = peek();
        switch (t.kind) {
        case Tok::Newline:
            advance();
            continue;
        case Tok::Endglobals:
            // Each way out of the block must call resolveLaterGlobals first, or the names waiting
            // in m_earlyReads would get no finding.
            resolveLaterGlobals();
            advance();
            finishLine();
            return;
        case Tok::End:
        case Tok::Function:
        case Tok::Native:
        case Tok::Type:
        case Tok::Globals:
            resolveLaterGlobals();
            // The token that ends an unclosed block is not consumed, so the caller's loop can deal
            // with it next. At the end of the text there is no useful token to point at, so the
            // finding goes to the opening 'globals' instead.
            report(Rule::S11, t.kind == Tok::End ? open : t, t.kind == Tok::End ? open : t,
                   "the globals block opened on line {line} is not closed by 'endglobals'",
                   open.line);
            return;
        case Tok::Constant:
            // 'constant' also starts a constant global, so the token after it tells whether the
            // block goes on or was left open.
            if (kind(1) == Tok::Native || kind(1) == Tok::Function) {
                resolveLaterGlobals();
                report(Rule::S11, t, t,
                       "the globals block opened on line {line} is not closed by 'endglobals'",
                       open.line);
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

// A name read in the block before any declaration of it is I3 when the block declares it
// further down, and an undeclared variable otherwise.
void ChunkChecker::resolveLaterGlobals()
{
    if (m_earlyReads.empty())
        return;
    // The names are gathered and sorted once, so each early read costs a binary search rather than
    // a scan of the block. With 'integer a = b' above 'integer b = 1', b is found here and gives
    // I3. 'integer a = a' also gives I3, since a is declared only after its initialiser has been
    // parsed.
    std::vector<std::string_view> declared;
    for (std::size_t g = m_blockFirstGlobal; g < m_d.globalRecords.size(); ++g) {
        const PackedSymbol& d = m_d.symbols[m_d.globalRecords[g]];
        if (d.has(SymbolRecord::kInNameTable))
            declared.push_back(m_out->name(d));
    }
    std::sort(declared.begin(), declared.end());
    for (const Token& name : m_earlyReads) {
        const std::string_view n = text(name);
        if (std::binary_search(declared.begin(), declared.end(), n))
            report(Rule::I3, name,
                   "the global " + Quote(n) + " is declared further down and is not set yet");
        else
            reportNoVariable(name);
    }
    m_earlyReads.clear();
}

// Parses one line of the block, with the type first and then either an array or a plain variable.
// A bad type or name skips the line and declares nothing. Later mistakes, such as a missing '=',
// still leave the global declared, so uses of it further down are not reported as undeclared.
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
        const Token arr = peek();
        advance();
        if (isConstant)
            syntax(Rule::K5, arr, "there are no constant arrays");
        const Token name = peek();
        if (m_failed || !checkDeclName(name, "a global name")) {
            skipLine();
            return;
        }
        advance();
        if (type == kCode)
            report(Rule::A6, name, "there are no arrays of type code");
        addRef(name, m_ctx.nextId());
        declareGlobal(SymKind::Global, name, type, SymbolRecord::kArray);
        // Tested after the declaration, so an array with an initialiser still exists for the code
        // that follows.
        if (at(Tok::Assign))
            syntax(Rule::A1, peek(), "an array cannot have an initialiser");
        finishLine();
        return;
    }
    const Token name = peek();
    if (!checkDeclName(name, "a global name")) {
        skipLine();
        return;
    }
    advance();
    // The name's reference comes before those of its initialiser, in text order.
    addRef(name, m_ctx.nextId());
    std::uint8_t flags = isConstant ? SymbolRecord::kConstant : 0;
    if (at(Tok::Assign)) {
        advance();
        // While this is set, parseVariable and parseCall apply the rules for global initialisers:
        // unknown names are held back for the block's end, and reads of unset globals give I2. It
        // has to be restored before the next declaration.
        m_where = Where::GlobalInit;
        const ExprInfo e = parseExpr();
        m_where = Where::TopLevel;
        if (!m_failed)
            checkAssign(e, type, Rule::T1, "the initialiser");
        // Set even when the initialiser failed to parse, so that reading this global later does
        // not add an I2 on top of the first error.
        flags |= SymbolRecord::kInitialised;
    } else if (atLineEnd()) {
        if (isConstant)
            report(Rule::K1, name, "the constant " + Quote(text(name)) + " needs an initialiser");
    } else {
        syntax(Rule::S17, peek(), "'=' is missing before the initialiser");
    }
    // Comes after the initialiser, so the global cannot be found by name inside its own value. The
    // reference added above stays right only because parsing an expression declares nothing.
    declareGlobal(SymKind::Global, name, type, flags);
    finishLine();
}

// Declares the parameters up to the token after the last one and returns how many were declared,
// also when it stops early on an error. 'takes integer a, real b' gives 2 and 'takes nothing'
// gives 0. The records must lie next to each other, because parseCall reaches parameter p at the
// owner's aux plus p.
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
        const Token name = peek();
        if (!checkDeclName(name, "a parameter name"))
            return count;
        advance();
        declareLocal(SymKind::Parameter, name, type, SymbolRecord::kInitialised);
        // In a parameter's record, count holds the index of the owning function or native. In the
        // owner's own record it holds the number of parameters.
        m_d.symbols.back().count = owner;
        ++count;
        if (!at(Tok::Comma))
            return count;
        advance();
    }
}

// Declares the native before its parameters, with 'nothing' as a provisional return type, then
// fills in the count and the type as the header is read. A broken header therefore leaves a usable
// symbol with the parameters read so far.
void ChunkChecker::parseNative()
{
    m_sw = m_ctx.fileSwitches;
    const bool isConstant = at(Tok::Constant);
    if (isConstant)
        advance();
    const Token kw = peek();
    advance();
    // Only a finding: the native is still declared, so calls to it resolve.
    if (m_ctx.functionSeen)
        report(Rule::S16, kw, "a native must be declared before the file's first function");
    const Token name = peek();
    if (!checkDeclName(name, "a native name")) {
        skipLine();
        return;
    }
    advance();
    addRef(name, m_ctx.nextId());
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
        params = parseParams(rec);
    }
    // The record is looked up by index again, because parseParams appends to the same symbols and
    // a reference taken earlier might not survive that.
    m_d.symbols[rec].count = params;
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
    // The parameters must not stay visible as locals, or a following global initialiser could find
    // them through findLocal.
    m_locals.clear();
    m_localSet.clear();
    m_fn = -1;
    finishLine();
}

// Starts from the file's switches and applies each word in turn, so a later word can override an
// earlier one. Three characters are cut for the '//#' marker, so an annotation must be at least
// that long; one with nothing after the marker changes nothing.
Switches ChunkChecker::annotationSwitches() const
{
    // The `//#` lines directly above the header, read top-down.
    Switches s = m_ctx.fileSwitches;
    for (const Token& a : m_src.annotations()) {
        std::string_view words = m_text.substr(a.offset + 3, a.length - 3);
        while (!words.empty()) {
            const std::size_t b = words.find_first_not_of(" \t\r");
            if (b == std::string_view::npos)
                break;
            words.remove_prefix(b);
            const std::size_t e = words.find_first_of(" \t\r");
            s.apply(words.substr(0, e));
            // The last word has no blank after it, so the rest of the view is dropped and the loop
            // ends.
            words.remove_prefix(e == std::string_view::npos ? words.size() : e);
        }
    }
    return s;
}

void ChunkChecker::parseFunction()
{
    // The header is checked under the file's switches; the annotations above it apply from the
    // line after it to the endfunction.
    m_sw = m_ctx.fileSwitches;
    m_ctx.functionSeen = true;

    // The interface that later chunks see is the header's tokens, hashed as they are read.
    m_headerHash = 1469598103934665603ull;
    m_hashingHeader = true;
    m_fnConstant = at(Tok::Constant);
    if (m_fnConstant)
        advance();
    const Token kw = peek();
    advance();
    m_blocks.push_back({BlockKind::Function, kw});
    const Token name = peek();
    // Stays -1 when the name is unusable. The body is still parsed then, but the return checks at
    // the end are left out, as there is no declared return type to hold it to.
    std::int64_t rec = -1;
    if (checkDeclName(name, "a function name")) {
        advance();
        addRef(name, m_ctx.nextId());
        // Declared before the body is read, so the function can call itself and parseCall can
        // recognise such a call in a local initialiser.
        m_fnId = declareGlobal(SymKind::Function, name, kNothing,
                               m_fnConstant ? SymbolRecord::kConstant : 0);
        rec = m_ctx.entry(static_cast<std::uint32_t>(m_fnId)).record;
        m_fn = rec;
        if (!at(Tok::Takes)) {
            unexpected(peek(), "'takes'");
        } else {
            advance();
            const std::uint32_t params = parseParams(static_cast<std::uint32_t>(rec));
            m_d.symbols[static_cast<std::size_t>(rec)].count = params;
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
    finishLine();
    // Hashing stops once the header line is finished, so an edit inside the body leaves the
    // interface hash as it was.
    m_hashingHeader = false;
    if (!m_shared)
        m_out->interfaceHash = m_headerHash;
    m_fnSwitchFrom = m_consumedEnd;
    m_sw = m_fnSwitches;
    // Nothing refers to the locals once the function is checked, unless navigation may ask.
    const std::size_t firstLocal = m_d.symbols.size();
    struct DropLocals
    {
        ChunkChecker& c;
        std::size_t first;
        ~DropLocals()
        {
            if (!c.m_ctx.settings.navigation)
                c.m_d.symbols.resize(first);
        }
    } dropLocals{*this, firstLocal};

    if (!m_ctx.settings.functionBodies) {
        // Declarations only: the body is passed over to its end, and nothing in it is checked.
        if (m_have == 0)
            m_src.skipToEnd();
        while (!at(Tok::End))
            advance();
        m_blocks.clear();
        return;
    }

    m_where = Where::Body;
    m_sawStatement = false;
    m_lastTopIsReturn = false;
    const bool returns = parseBlock();
    const Token closer = peek();
    if (closer.kind == Tok::Endfunction) {
        advance();
        finishLine();
    } else if (!m_unwinding) {
        report(Rule::S11, kw, "the function opened here is not closed by 'endfunction'");
    }
    m_blocks.clear();
    m_unwinding = false;
    if (rec >= 0 && m_returns != kNothing) {
        // A missing return is marked on 'endfunction', or on the function's name when there is no
        // such token.
        if (!returns)
            report(Rule::R4, closer.kind == Tok::Endfunction ? closer : name,
                   "the function must return a value of type " + typeName(m_returns) +
                       " on every path");
        // Under this switch only the type of the last top-level return is compared here, and only
        // if m_lastTopIsReturn still holds after the body.
        if (m_sw.has(Switches::kReturnBug) && m_lastTopIsReturn &&
            !returnCompatible(m_lastTopReturn.type, m_returns))
            report(Rule::R3, m_lastTopReturn.first, m_lastTopReturn.last,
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

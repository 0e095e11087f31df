// Splitting a file into chunks, checking them in order, reusing the chunks an edit did not touch,
// and putting the findings of all chunks together.
#include "Checker.h"

#include "ChunkChecker.h"
#include "ChunkSource.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <unordered_set>

namespace jass {

namespace detail {

// Checks a script chunk by chunk and joins the results into one Analysis. FullCheck makes a
// PassContext, ChunkAndCheck fills the chunk list in order, and Assemble turns chunk-relative
// findings into file positions. Checker keeps its last result: checkFrom replays the chunks before
// an edit, reads on until the old boundaries line up, and takes over later chunks whose envBefore
// equals the running envHash. Environment::Extend adds a file's globals to what the next file
// sees. Here, replay enters a finished chunk's globals in their old order and advances the hash,
// since the chunks that follow depend on both.
void PassContext::replay(const ChunkResult& chunk)
{
    for (std::uint32_t g = 0; g < chunk.globalCount(); ++g) {
        const std::uint32_t rec = chunk.globalRecord(g);
        const std::uint32_t id = nextId();
        // The file stays open until Environment::Extend fills in its number. The entry points at
        // the chunk, so the chunk must outlive the table.
        fileGlobals.push_back({&chunk, rec, kOpenFile});
        ++fileGlobalCount;
        const SymbolRecord r = chunk.symbol(rec);
        // A record left out of the name table still takes an id, which keeps the ids in step with
        // fileGlobals.
        if (r.has(SymbolRecord::kInNameTable))
            names->insert(chunk.name(r), id);
    }
    if (chunk.hasGlobalsBlock)
        globalsSeen = true;
    if (chunk.kind == ChunkResult::Kind::Function)
        functionSeen = true;
    advanceHash(chunk);
}

// Folds the chunk into a running value that depends on the chunks so far and on their order.
// checkFrom compares it with a chunk's envBefore to decide whether an old result still holds.
void PassContext::advanceHash(const ChunkResult& chunk)
{
    std::uint64_t h =
        envHash ^ (chunk.interfaceHash + 0x9E3779B97F4A7C15ull + (envHash << 6) + (envHash >> 2));
    // The + 1 lets a kind with value 0 change the hash too.
    h ^= static_cast<std::uint64_t>(chunk.kind) + 1;
    h *= 0xFF51AFD7ED558CCDull;
    envHash = h ^ (h >> 33);
}

// An id outside these cases gives "unknown" instead of failing. The views point at string
// literals, so they stay valid for the whole run.
std::string_view BuiltinTypeName(TypeId type)
{
    switch (type) {
    case kNothing:
        return "nothing";
    case kNull:
        return "null";
    case kInteger:
        return "integer";
    case kReal:
        return "real";
    case kBoolean:
        return "boolean";
    case kString:
        return "string";
    case kHandle:
        return "handle";
    case kCode:
        return "code";
    default:
        return "unknown";
    }
}

// The game's string hash: Bob Jenkins' lookup2 with initial value 0, over the literal's source
// text with letters upper-cased and '/' read as '\'.
std::uint32_t StringHash(std::string_view literalSource)
{
    // Works on a copy because the text is folded first: a/b and A\b become the same bytes and so
    // get the same hash. Only a to z are raised; bytes outside ASCII stay as they are.
    std::string k(literalSource);
    for (char& c : k) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c == '/')
            c = '\\';
    }
    auto byte = [&](std::size_t i) {
        // Without the step through unsigned char, a byte of 0x80 or above would be sign-extended
        // where char is signed and would disturb the upper bits.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(k[i]));
    };
    std::uint32_t a = 0x9e3779b9u;
    std::uint32_t b = 0x9e3779b9u;
    std::uint32_t c = 0;
    auto mix = [&]() {
        a -= b;
        a -= c;
        a ^= (c >> 13);
        b -= c;
        b -= a;
        b ^= (a << 8);
        c -= a;
        c -= b;
        c ^= (b >> 13);
        a -= b;
        a -= c;
        a ^= (c >> 12);
        b -= c;
        b -= a;
        b ^= (a << 16);
        c -= a;
        c -= b;
        c ^= (b >> 5);
        a -= b;
        a -= c;
        a ^= (c >> 3);
        b -= c;
        b -= a;
        b ^= (a << 10);
        c -= a;
        c -= b;
        c ^= (b >> 15);
    };
    std::size_t i = 0;
    std::size_t len = k.size();
    // Full blocks of 12 bytes, four to each word, lowest byte first. With 25 bytes this runs twice
    // and leaves one byte, at i = 24.
    while (len >= 12) {
        a += byte(i) + (byte(i + 1) << 8) + (byte(i + 2) << 16) + (byte(i + 3) << 24);
        b += byte(i + 4) + (byte(i + 5) << 8) + (byte(i + 6) << 16) + (byte(i + 7) << 24);
        c += byte(i + 8) + (byte(i + 9) << 8) + (byte(i + 10) << 16) + (byte(i + 11) << 24);
        mix();
        i += 12;
        len -= 12;
    }
    // The whole length goes in, not the number of bytes left over: 25 in that example.
    c += static_cast<std::uint32_t>(k.size());
    // The last bytes, highest first; the lowest byte of c holds the length.
    if (len >= 11)
        c += byte(i + 10) << 24;
    if (len >= 10)
        c += byte(i + 9) << 16;
    if (len >= 9)
        c += byte(i + 8) << 8;
    if (len >= 8)
        b += byte(i + 7) << 24;
    if (len >= 7)
        b += byte(i + 6) << 16;
    if (len >= 6)
        b += byte(i + 5) << 8;
    if (len >= 5)
        b += byte(i + 4);
    if (len >= 4)
        a += byte(i + 3) << 24;
    if (len >= 3)
        a += byte(i + 2) << 16;
    if (len >= 2)
        a += byte(i + 1) << 8;
    if (len >= 1)
        a += byte(i);
    // Runs even if no bytes were left over, so the length is always mixed in.
    mix();
    return c;
}

namespace {

// Tells where a pass ended early. Offset and line are those of the next chunk, not of the last one
// checked; a pass that ran to the end returns the defaults.
struct PassStop
{
    bool stopped = false;
    std::uint32_t offset = 0; // in the whole text
    std::uint32_t line = 0;
};

// Thrown between two chunks when a newer version of the text has made the check pointless.
struct CheckCancelled
{
};

// A null pointer means the check cannot be cancelled. Relaxed order is enough because the flag
// guards no other data; seeing it late only delays the stop.
void StopIfCancelled(const std::atomic<bool>* cancel)
{
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed))
        throw CheckCancelled{};
}

// Cuts text[from…] into chunks and checks them in order. After each chunk, `canStop` may end
// the pass where the rest is known to split as before, and a set `cancel` ends it with
// CheckCancelled.
PassStop ChunkAndCheck(std::string_view text, std::uint32_t from, std::uint32_t firstLine,
                       PassContext& ctx, std::vector<Analysis::Placed>& out,
                       const std::function<bool(std::uint32_t)>& canStop,
                       const std::atomic<bool>* cancel)
{
    if (!ctx.settings.navigation) {
        // Nothing will re-check or navigate this result: one set of tables serves the whole
        // text, its positions counted from the text's start.
        auto file = std::make_shared<ChunkResult>();
        file->keepOwnDraft();
        file->draft->text = text;
        // Room for more than a script declares, so that the tables are not copied as they
        // grow: what is not written to costs no memory.
        file->draft->symbols.reserve(text.size() / 16 + 16);
        file->draft->globalRecords.reserve(text.size() / 32 + 16);
        ctx.names->reserve(text.size() / 256, text.size() / 8 + 16);
        // A plain pointer: the shared owner moves into `out` below and has to stay alive as long
        // as the context or the Analysis uses this.
        ctx.wholeFile = file.get();
        ChunkSource source(text, true, true);
        ChunkChecker checker(source, ctx, file);
        while (source.begin()) {
            checker.check();
            StopIfCancelled(cancel);
        }
        out.push_back({std::move(file), 0, 0});
        return {};
    }
    ChunkSource source(text.substr(from), from == 0);
    ChunkChecker checker(source, ctx, nullptr);
    while (source.begin()) {
        auto result = checker.check();
        StopIfCancelled(cancel);
        // The source counts from `from`, so that is added back. The line recorded is the one where
        // the chunk starts, so firstLine moves on only afterwards.
        out.push_back({std::move(result), firstLine, from + source.start()});
        firstLine += source.lineBreaks();
        if (canStop && canStop(from + source.end()))
            return {true, from + source.end(), firstLine};
    }
    return {};
}

// Needs the full chunk list and a context that has seen all of it, because the name lookup below
// must also know globals declared at the end of the file. It moves fileGlobals out of ctx, so this
// must be the last use of ctx.
void Assemble(Analysis& a, PassContext& ctx)
{
    a.m_apiScriptsSet = a.m_env->hasScripts();
    std::uint32_t breaks = 0;
    for (const auto& p : a.m_chunks)
        breaks += p.chunk->lineBreaks;
    a.m_lineCount = breaks + 1;

    for (const auto& p : a.m_chunks) {
        if (p.chunk->dialectLine() >= 0) {
            a.m_dialect.extended = true;
            a.m_dialect.line = p.firstLine + static_cast<std::uint32_t>(p.chunk->dialectLine()) + 1;
            a.m_dialect.reason = p.chunk->extras->dialectWhat + " on line " +
                                 std::to_string(a.m_dialect.line) +
                                 " belongs to a preprocessed dialect, not plain JASS";
            break;
        }
    }

    // A finding before sorting. `name` is a view into the chunk's text and is filled only for
    // unresolved names.
    struct Pending
    {
        Diagnostic d;
        bool unresolved;
        std::string_view name;
    };
    std::vector<Pending> all;
    for (const auto& p : a.m_chunks) {
        if (a.m_dialect.extended || !p.chunk->diags())
            continue;
        const std::string_view text = p.chunk->text();
        for (const detail::ChunkDiag& c : *p.chunk->diags()) {
            Pending x{
                {a.m_fileName, p.firstLine + c.line + 1, c.column, c.endColumn, c.rule, c.message},
                c.unresolved,
                {}};
            if (c.unresolved)
                x.name = text.substr(c.nameOffset, c.nameLength);
            if (c.relatedLine >= 0) {
                const std::size_t at = x.d.message.find("{line}");
                if (at != std::string::npos)
                    x.d.message.replace(at, 6, std::to_string(p.firstLine + c.relatedLine + 1));
            }
            all.push_back(std::move(x));
        }
    }
    // StringHash collisions between different literals across the whole file.
    std::unordered_map<std::uint32_t, std::pair<std::string_view, std::uint32_t>> firstByHash;
    for (const auto& p : a.m_chunks) {
        if (a.m_dialect.extended || !p.chunk->extras)
            continue;
        for (const HashedLiteral& h : p.chunk->extras->hashedLiterals) {
            const std::string_view lit = p.chunk->text().substr(h.offset, h.length);
            const std::uint32_t line = p.firstLine + h.line + 1;
            // emplace keeps the first literal for a hash, and later ones are compared with that
            // one only. The same literal again is no finding, but one that differs only in letter
            // case is, since the source texts are compared.
            auto [it, fresh] = firstByHash.emplace(h.hash, std::make_pair(lit, line));
            if (!fresh && it->second.first != lit) {
                // A literal may run over a line break; the marked range ends there so that it
                // stays on its line.
                const std::size_t cut = lit.find_first_of("\r\n");
                const auto len =
                    static_cast<std::uint32_t>(cut == std::string_view::npos ? lit.size() : cut);
                all.push_back({{a.m_fileName, line, h.column, h.column + len, Rule::O5,
                                "StringHash gives " + std::string(lit) + " the same value as " +
                                    std::string(it->second.first) + " on line " +
                                    std::to_string(it->second.second)},
                               false,
                               {}});
            }
        }
    }
    // Collisions were added after the chunk findings, so the list is put into text order here. The
    // sort is stable, so findings with the same place and rule keep their order.
    std::stable_sort(all.begin(), all.end(), [](const Pending& x, const Pending& y) {
        if (x.d.line != y.d.line)
            return x.d.line < y.d.line;
        if (x.d.column != y.d.column)
            return x.d.column < y.d.column;
        return x.d.rule < y.d.rule;
    });
    std::unordered_set<std::string_view> reported;
    a.m_diagnostics.reserve(all.size());
    for (Pending& x : all) {
        // Without API scripts, a name found nowhere, not even further down the file, gets one
        // finding, at its first place in the text. A name declared later keeps its original
        // message, and with scripts set all findings stay.
        if (x.unresolved && !a.m_apiScriptsSet && ctx.lookup(x.name) < 0) {
            if (!reported.insert(x.name).second)
                continue;
            x.d.message = "unknown name (no API scripts set): '" + std::string(x.name) + "'";
        }
        a.m_diagnostics.push_back(std::move(x.d));
    }
    a.m_fileGlobals = std::move(ctx.fileGlobals);
    a.m_fileGlobals.shrink_to_fit();
    a.m_wholeFile = ctx.wholeFile;
    a.m_chunks.shrink_to_fit();
    a.m_names = ctx.names;
}

// The context holds plain pointers into the environment, so `env` must outlive it. Neither the
// environment nor the switches are fed into envHash here, so equal hashes mean something only when
// both are the same, which checkFrom tests first.
PassContext MakeContext(const std::shared_ptr<const Environment>& env, Switches sw,
                        CheckSettings settings)
{
    PassContext ctx;
    ctx.env = env.get();
    ctx.envNames = &env->m_names;
    ctx.envGlobals = env->m_globals.data();
    ctx.envCount = static_cast<std::uint32_t>(env->m_globals.size());
    ctx.names = std::make_shared<detail::NameTable>(ctx.envCount);
    ctx.fileSwitches = sw;
    ctx.settings = settings;
    return ctx;
}

std::shared_ptr<Analysis> NewAnalysis(const std::string& fileName,
                                      const std::shared_ptr<const Environment>& env,
                                      std::string_view text)
{
    auto a = std::make_shared<Analysis>();
    a->m_fileName = fileName;
    // Shares ownership, so the environment lives at least as long as the result.
    a->m_env = env;
    a->m_size = static_cast<std::uint32_t>(text.size());
    return a;
}

std::shared_ptr<const Analysis> FullCheck(std::string_view text, const std::string& fileName,
                                          const std::shared_ptr<const Environment>& environment,
                                          Switches fileSwitches, CheckOptions options,
                                          const std::atomic<bool>* cancel)
{
    auto a = NewAnalysis(fileName, environment, text);
    PassContext ctx =
        MakeContext(environment, fileSwitches, {options.navigation, options.functionBodies});
    // With no canStop the pass runs to the end of the text.
    ChunkAndCheck(text, 0, 0, ctx, a->m_chunks, {}, cancel);
    Assemble(*a, ctx);
    return a;
}

} // namespace
} // namespace detail

using detail::ChunkResult;
using detail::PassContext;

std::shared_ptr<const Environment> Environment::Empty()
{
    // One shared instance, created on first use, so two checkers without an environment hold the
    // same pointer.
    static const auto empty = std::make_shared<const Environment>();
    return empty;
}

// Builds a new environment and leaves `base` untouched, since earlier results may still use it.
// `analysis` must have been checked against `base`, because its ids start at the size of that
// table. With 500 globals in `base`, a file's three keep ids 500 to 502, so its name table can be
// merged as it is.
std::shared_ptr<const Environment>
Environment::Extend(const std::shared_ptr<const Environment>& base, const Analysis& analysis)
{
    auto env = std::make_shared<Environment>(*base);
    const auto file = static_cast<std::uint32_t>(env->m_files.size());
    env->m_files.push_back(analysis.fileName());
    // Global entries point into the chunks, so the environment has to share ownership of them.
    for (const auto& p : analysis.m_chunks)
        env->m_chunks.push_back({p.chunk, p.firstLine});
    const auto first = static_cast<std::uint32_t>(env->m_globals.size());
    const std::uint32_t count = analysis.fileGlobalCount();
    env->m_globals.reserve(first + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        detail::GlobalEntry e = analysis.entry(first + i);
        e.file = file;
        env->m_globals.push_back(e);
    }
    env->m_names.insertAll(*analysis.m_names);
    return env;
}

std::shared_ptr<const Analysis> CheckScript(std::string_view text, const std::string& fileName,
                                            std::shared_ptr<const Environment> environment,
                                            Switches fileSwitches, CheckOptions options)
{
    if (!environment)
        environment = Environment::Empty();
    return detail::FullCheck(text, fileName, environment, fileSwitches, options, nullptr);
}

// Each script sees the globals of those before it, so the order of `scripts` matters. An empty
// list gives the empty environment and no findings.
ApiScripts LoadApiScripts(const std::vector<ScriptSource>& scripts, Switches fileSwitches)
{
    ApiScripts api;
    api.environment = Environment::Empty();
    for (const ScriptSource& s : scripts) {
        auto a = CheckScript(s.text, s.name, api.environment, fileSwitches);
        api.diagnostics.insert(api.diagnostics.end(), a->diagnostics().begin(),
                               a->diagnostics().end());
        api.environment = Environment::Extend(api.environment, *a);
    }
    return api;
}

Checker::Checker(std::shared_ptr<const Environment> environment)
    : m_env(environment ? std::move(environment) : Environment::Empty())
{
}

// Drops the last result, which was checked against the old environment, so the next check reads
// the whole text.
void Checker::setEnvironment(std::shared_ptr<const Environment> environment)
{
    m_env = environment ? std::move(environment) : Environment::Empty();
    m_last.reset();
}

// Returns null if cancelled. m_last and m_lastSwitches describe the same check, so they are set
// together and only after it has finished.
std::shared_ptr<const Analysis> Checker::check(std::string_view text, const std::string& fileName,
                                               Switches fileSwitches,
                                               const std::atomic<bool>* cancel)
{
    // A cancelled check leaves the previous result as the base of the next one.
    try {
        std::shared_ptr<const Analysis> next = checkFrom(text, fileName, fileSwitches, cancel);
        m_last = next;
        m_lastSwitches = fileSwitches;
        return next;
    } catch (const detail::CheckCancelled&) {
        return nullptr;
    }
}

// Finds the unchanged front and back of the text, reads the chunks between them again and reuses
// old results where they still hold. The new Analysis is built beside m_last, which stays as it
// is.
std::shared_ptr<const Analysis> Checker::checkFrom(std::string_view text,
                                                   const std::string& fileName,
                                                   Switches fileSwitches,
                                                   const std::atomic<bool>* cancel) const
{
    const bool reusable = m_last && m_last->m_fileName == fileName &&
                          m_lastSwitches == fileSwitches && m_last->m_env == m_env &&
                          !m_last->m_chunks.empty();
    if (!reusable)
        return detail::FullCheck(text, fileName, m_env, fileSwitches, {}, cancel);
    const Analysis& old = *m_last;
    const auto& chunks = old.m_chunks;
    const std::size_t oldLen = old.m_size;
    const std::size_t newLen = text.size();
    const std::size_t common = std::min(oldLen, newLen);

    // The bytes an edit left alone at the front and at the back.
    std::size_t prefix = 0;
    // Compares with the chunks' own texts, whole chunks first and then byte by byte in the one
    // that differs.
    for (const auto& p : chunks) {
        const std::string_view t = p.chunk->text();
        // The inner min keeps the subtraction from wrapping when a chunk starts beyond the shorter
        // text.
        const std::size_t n = std::min(t.size(), common - std::min(common, std::size_t{p.offset}));
        if (n == t.size() && t == text.substr(p.offset, n)) {
            prefix = p.offset + n;
            continue;
        }
        std::size_t i = 0;
        while (i < n && t[i] == text[p.offset + i])
            ++i;
        prefix = p.offset + i;
        break;
    }
    // Nothing changed, so the caller gets the very same object back.
    if (prefix == oldLen && oldLen == newLen)
        return m_last;
    std::size_t suffix = 0;
    // Front and back must not overlap. Turning aa into aaa gives prefix 2 and common 2, so no
    // suffix is possible and the third a counts as inserted.
    const std::size_t maxSuffix = common - prefix;
    for (auto it = chunks.rbegin(); it != chunks.rend() && suffix < maxSuffix; ++it) {
        const std::string_view t = it->chunk->text();
        if (t.size() <= maxSuffix - suffix &&
            t == text.substr(newLen - suffix - t.size(), t.size())) {
            suffix += t.size();
            continue;
        }
        std::size_t i = 0;
        while (i < t.size() && suffix < maxSuffix &&
               t[t.size() - 1 - i] == text[newLen - 1 - suffix])
            ++i, ++suffix;
        break;
    }

    // The first chunk the edit touches; a chunk ending where the edit starts is included, since
    // a CR there may join an LF typed after it. Re-reading starts after a closed function.
    std::size_t a = 0;
    // With chunks ending at 100, 250 and 400 and a prefix of 250, this stops at the second one,
    // whose end equals the prefix.
    while (a + 1 < chunks.size() && chunks[a].offset + chunks[a].chunk->text().size() < prefix)
        ++a;
    while (a > 0 && !(chunks[a - 1].chunk->kind == ChunkResult::Kind::Function &&
                      chunks[a - 1].chunk->closed))
        --a;

    auto next = detail::NewAnalysis(fileName, m_env, text);
    PassContext ctx = detail::MakeContext(m_env, fileSwitches, {});
    // Chunks in front of the edit keep their line and offset. Replaying them gives the context the
    // names and the hash that the next chunks are checked under.
    for (std::size_t i = 0; i < a; ++i) {
        ctx.replay(*chunks[i].chunk);
        next->m_chunks.push_back(chunks[i]);
    }
    const auto delta = static_cast<std::int64_t>(newLen) - static_cast<std::int64_t>(oldLen);
    std::size_t resumeAt = chunks.size();
    auto canStop = [&](std::uint32_t q) {
        // A boundary counts only in the unchanged tail, and at the end of the text there is
        // nothing left to take over.
        if (q < newLen - suffix || q >= newLen)
            return false;
        // After 5 inserted bytes, a boundary now at 305 was at 300. An old chunk must start
        // exactly there, or reading goes on.
        const std::int64_t oldOffset = static_cast<std::int64_t>(q) - delta;
        auto it = std::lower_bound(chunks.begin() + static_cast<std::ptrdiff_t>(a), chunks.end(),
                                   oldOffset, [](const Analysis::Placed& p, std::int64_t off) {
                                       return static_cast<std::int64_t>(p.offset) < off;
                                   });
        if (it == chunks.end() || static_cast<std::int64_t>(it->offset) != oldOffset)
            return false;
        resumeAt = static_cast<std::size_t>(it - chunks.begin());
        return true;
    };
    // chunks[a] starts no later than the unchanged front ends, so its old offset and line hold in
    // the new text too.
    const detail::PassStop stop = detail::ChunkAndCheck(text, chunks[a].offset, chunks[a].firstLine,
                                                        ctx, next->m_chunks, canStop, cancel);
    if (stop.stopped) {
        std::uint32_t line = stop.line;
        std::uint32_t offset = stop.offset;
        for (std::size_t j = resumeAt; j < chunks.size(); ++j) {
            const auto& c = chunks[j].chunk;
            // An equal hash is taken to mean that the chunks above offer the same declarations as
            // when this one was checked, so its result is reused at the new position.
            if (c->envBefore == ctx.envHash) {
                ctx.replay(*c);
                next->m_chunks.push_back({c, line, offset});
            } else {
                // The declarations above changed: the chunk is checked again, on its own text.
                detail::ChunkSource source(c->text(), true);
                // The text is that of a single chunk, so one begin() is enough.
                source.begin();
                next->m_chunks.push_back({detail::CheckChunk(source, ctx), line, offset});
                detail::StopIfCancelled(cancel);
            }
            // The chunk's text is the same in both cases, so its old counts move the position on.
            line += c->lineBreaks;
            offset += static_cast<std::uint32_t>(c->text().size());
        }
    }
    // Done afresh for the whole file, since line numbers, hash collisions and repeated unknown
    // names depend on more than one chunk.
    detail::Assemble(*next, ctx);
    return next;
}

} // namespace jass

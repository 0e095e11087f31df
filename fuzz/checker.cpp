// Fuzz target: the JASS checker. Any bytes check without a crash; navigation at every line
// answers without a crash; the checker's cache, taken from one text to an edited one, gives
// exactly the diagnostics, outline and dialect verdict of a fresh check of the edited text; a
// check that keeps nothing for navigation gives them too, and one that reads declarations only
// gives the same outline, lines and verdict.
#include "Checker.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

std::string RenderDeclarations(const jass::Analysis& a)
{
    std::string out = a.dialect().reason + '\n' + std::to_string(a.lineCount()) + '\n';
    for (const auto& e : a.outline())
        out += std::to_string(e.line) + ':' + std::to_string(e.column) + ' ' + e.signature + '\n';
    return out;
}

std::string Render(const jass::Analysis& a)
{
    std::string out = RenderDeclarations(a);
    for (const auto& d : a.diagnostics())
        out += std::to_string(d.line) + ':' + std::to_string(d.column) + '-' +
               std::to_string(d.endColumn) + ' ' + std::string(d.id()) + ' ' + d.message + '\n';
    return out;
}

const std::shared_ptr<const jass::Environment>& Api()
{
    static const auto api =
        jass::LoadApiScripts({{"api.j", "type unit extends handle\n"
                                        "native Log takes string s returns nothing\n"
                                        "native Pick takes integer a, real b returns unit\n"
                                        "globals\ninteger apiCount = 0\nendglobals\n"}})
            .environment;
    return api;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 20000)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first two bytes choose an edit: a cut of the text, and bytes put in its place.
    const std::size_t at = size > 0 ? data[0] % (size + 1) : 0;
    const std::size_t cut = size > 1 ? data[1] % 17 : 0;
    const std::string before(bytes);
    std::string after = before;
    after.erase(std::min(at, after.size()), cut);
    after.insert(std::min(at, after.size()), bytes.substr(size / 2, size % 9));

    jass::Checker checker(Api());
    const auto first = checker.check(before, "f.j");
    const auto second = checker.check(after, "f.j");
    const auto fresh = jass::CheckScript(after, "f.j", Api());
    if (Render(*second) != Render(*fresh))
        Fail("the cached check differs from a fresh one");
    if (Render(*first) != Render(*jass::CheckScript(before, "f.j", Api())))
        Fail("a first check differs from a fresh one");
    jass::CheckOptions lean;
    lean.navigation = false;
    if (Render(*jass::CheckScript(after, "f.j", Api(), {}, lean)) != Render(*fresh))
        Fail("a check without navigation differs from a full one");
    lean.functionBodies = false;
    if (RenderDeclarations(*jass::CheckScript(after, "f.j", Api(), {}, lean)) !=
        RenderDeclarations(*fresh))
        Fail("a check of declarations only reads other declarations than a full one");
    for (std::uint32_t line = 1; line <= fresh->lineCount() && line <= 64; ++line) {
        for (std::uint32_t column : {1u, 3u, 9u}) {
            const jass::Position p{line, column};
            (void)fresh->symbolAt(p);
            (void)fresh->references(p);
            (void)fresh->callContext(p);
            (void)fresh->planRename(p, "renamed");
        }
    }
    (void)fresh->visibleNames({1, 1});
    return 0;
}

// Navigation on the checker's own symbol table: symbol at a position, references with shadowing
// locals, call context, visible names, outline, rename plans and their refusals; the dialect
// verdict; the no-API-scripts rule; checking several files in order.
#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using jass_test::Render;
using jass_test::TestApi;

namespace {

// Checks one small script and asks the result about fixed positions in it: what a name refers to,
// where else it is used, which call surrounds it, what is visible there and whether it can be
// renamed. Its names collide on purpose: total is a global and a local of Add, and u is a local of
// two functions. Lines and columns count from 1 and are written out in the tests, so a change to
// this text shifts their numbers. Later tests check scripts of their own for dialects, missing API
// scripts and several files.
constexpr const char* kScript = "globals\n"
                                "    integer total = 0\n"
                                "    real rate = 1.0\n"
                                "endglobals\n"
                                "function Add takes integer amount, real scale returns integer\n"
                                "    local integer total = amount\n"
                                "    set total = total + 1\n"
                                "    return total\n"
                                "endfunction\n"
                                "function Bump takes nothing returns nothing\n"
                                "    local integer u = Add(1, rate)\n"
                                "    set total = total + u\n"
                                "    call Add(u, 2.0)\n"
                                "endfunction\n"
                                "function Other takes nothing returns nothing\n"
                                "    local integer u = 0\n"
                                "    set u = u + total\n"
                                "    call ApiLog(IntToStr(u))\n"
                                "endfunction\n";

// Gives "line:column" pairs with a space between them and leaves the length out, so the expected
// strings also fix the order of the spans.
std::string Spans(const std::vector<jass::Span>& spans)
{
    std::string out;
    for (const auto& s : spans)
        out += (out.empty() ? "" : " ") + std::to_string(s.line) + ':' + std::to_string(s.column);
    return out;
}

// The test framework builds a new fixture object for each test, so the script is checked again for
// each one and no result passes between them. Only the API environment is shared.
class Navigation : public testing::Test
{
protected:
    std::shared_ptr<const jass::Analysis> a = jass::CheckScript(kScript, "nav.j", TestApi());
};

TEST_F(Navigation, ScriptIsClean)
{
    EXPECT_EQ(Render(a->diagnostics()), "");
}

TEST_F(Navigation, SymbolAtPositionFollowsScopes)
{
    // Column 10 is the second letter of total, so a position inside a name is enough. Bump has no
    // local of that name, and the answer gives the declaration at 2:13, not the use.
    const auto global = a->symbolAt({12, 10});
    ASSERT_TRUE(global);
    EXPECT_EQ(global->kind, jass::SymbolKind::Global);
    EXPECT_EQ(global->line, 2u);
    EXPECT_EQ(global->column, 13u);
    EXPECT_EQ(global->length, 5u);
    EXPECT_EQ(global->signature, "integer total");
    EXPECT_EQ(global->file, "nav.j");

    const auto local = a->symbolAt({7, 9});
    ASSERT_TRUE(local);
    EXPECT_EQ(local->kind, jass::SymbolKind::Local);
    EXPECT_EQ(local->line, 6u);
    EXPECT_EQ(local->signature, "local integer total");

    // For an API name the file and signature are those of the API script, although the position
    // lies in nav.j.
    const auto api = a->symbolAt({18, 12});
    ASSERT_TRUE(api);
    EXPECT_TRUE(api->inApi);
    EXPECT_EQ(api->file, "api.j");
    EXPECT_EQ(api->signature, "function ApiLog takes string msg returns nothing");
    ASSERT_EQ(api->parameters.size(), 1u);
    EXPECT_EQ(api->parameters[0].name, "msg");

    const auto fn = a->symbolAt({13, 10});
    ASSERT_TRUE(fn);
    EXPECT_EQ(fn->signature, "function Add takes integer amount, real scale returns integer");
    // For a function the type is what it returns.
    EXPECT_EQ(fn->type, "integer");

    EXPECT_FALSE(a->symbolAt({7, 5}));  // the keyword `set`
    // total takes columns 9 to 13, so column 14 is the first one that no longer belongs to it.
    EXPECT_FALSE(a->symbolAt({7, 14})); // just past `total`
    EXPECT_FALSE(a->symbolAt({99, 1}));
}

TEST_F(Navigation, ReferencesKeepLocalsAndGlobalsApart)
{
    EXPECT_EQ(Spans(a->references({2, 13})), "2:13 12:9 12:17 17:17");
    EXPECT_EQ(Spans(a->references({7, 17})), "6:19 7:9 7:17 8:12");
    // This u belongs to Other. The u of Bump has its own list, found below from a use instead of
    // the declaration.
    EXPECT_EQ(Spans(a->references({16, 19})), "16:19 17:9 17:13 18:26");
    EXPECT_EQ(Spans(a->references({13, 14})), "11:19 12:25 13:14");
    // The query starts at a call, and the list still begins with the function's own header at
    // 5:10.
    EXPECT_EQ(Spans(a->references({11, 23})), "5:10 11:23 13:10");
}

TEST_F(Navigation, CallContextNamesTheCalleeAndArgument)
{
    // Column 26 lies inside both open parentheses, at 16 and at 25; the innermost call is the one
    // reported.
    const auto inner = a->callContext({18, 26});
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->callee.name, "IntToStr");
    EXPECT_EQ(inner->argumentIndex, 0u);
    EXPECT_EQ(inner->openParen.column, 25u);

    // Column 17 is past the parenthesis of ApiLog but before the one of IntToStr, so the outer
    // call applies even though the cursor touches the inner name.
    const auto outer = a->callContext({18, 17});
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->callee.name, "ApiLog");

    // The comma at column 15 has been passed, so the index, which counts from 0, is 1.
    const auto second = a->callContext({13, 17});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->callee.name, "Add");
    EXPECT_EQ(second->argumentIndex, 1u);
    EXPECT_EQ(second->openParen.line, 13u);
    EXPECT_EQ(second->openParen.column, 13u);
    ASSERT_EQ(second->callee.parameters.size(), 2u);
    EXPECT_EQ(second->callee.parameters[1].type, "real");

    EXPECT_FALSE(a->callContext({13, 21})); // after the closing parenthesis
    EXPECT_FALSE(a->callContext({7, 12}));
}

TEST_F(Navigation, VisibleNamesAtAPosition)
{
    // The position is inside Other, so its own local, the globals, the functions up to and
    // including Other, and the API names are visible.
    const auto names = a->visibleNames({17, 5});
    auto has = [&](std::string_view n, jass::SymbolKind k) {
        return std::any_of(names.begin(), names.end(),
                           [&](const jass::VisibleName& v) { return v.name == n && v.kind == k; });
    };
    EXPECT_TRUE(has("u", jass::SymbolKind::Local));
    EXPECT_TRUE(has("total", jass::SymbolKind::Global));
    EXPECT_TRUE(has("Bump", jass::SymbolKind::Function));
    EXPECT_TRUE(has("Other", jass::SymbolKind::Function));
    EXPECT_TRUE(has("ApiLog", jass::SymbolKind::Function));
    EXPECT_TRUE(has("unit", jass::SymbolKind::Type));
    EXPECT_TRUE(has("MAX_SLOTS", jass::SymbolKind::Global));
    // amount is a parameter of Add and ends with that function.
    EXPECT_FALSE(has("amount", jass::SymbolKind::Parameter));
    // Above its header a function is not visible yet.
    const auto early = a->visibleNames({11, 5});
    EXPECT_TRUE(std::none_of(early.begin(), early.end(),
                             [](const jass::VisibleName& v) { return v.name == "Other"; }));
}

TEST_F(Navigation, OutlineInFileOrder)
{
    std::string out;
    for (const auto& e : a->outline())
        out += std::to_string(e.line) + ':' + std::to_string(e.column) + ' ' + e.signature + '\n';
    // The column is that of the name, not of the keyword or type before it, and parameters and
    // locals get no entry.
    EXPECT_EQ(out, "2:13 integer total\n"
                   "3:10 real rate\n"
                   "5:10 function Add takes integer amount, real scale returns integer\n"
                   "10:10 function Bump takes nothing returns nothing\n"
                   "15:10 function Other takes nothing returns nothing\n");
}

TEST_F(Navigation, LookupByNameAndNamesOnLines)
{
    // A lookup has no position, so it can find only names that are global in the script or the
    // API.
    const auto add = a->lookup("Add");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->kind, jass::SymbolKind::Function);
    EXPECT_EQ(add->parameters.size(), 2u);
    const auto api = a->lookup("ApiLog");
    ASSERT_TRUE(api);
    EXPECT_TRUE(api->inApi);
    EXPECT_FALSE(a->lookup("amount")); // a parameter is no global name
    EXPECT_FALSE(a->lookup("Nowhere"));

    // Lines 11 to 13 of Bump: the local u, its uses, Add, rate and total, in text order.
    std::string out;
    for (const jass::NameUse& n : a->namesOnLines(11, 13))
        out += std::to_string(n.span.line) + ':' + std::to_string(n.span.column) + ' ' +
               std::string(jass::SymbolKindName(n.kind)) + (n.inApi ? " api" : "") + '\n';
    // Type names, keywords and literals are left out: the integer at 11:11 and the 2.0 at 13:17
    // have no row.
    EXPECT_EQ(out, "11:19 local\n"
                   "11:23 function\n"
                   "11:30 global\n"
                   "12:9 global\n"
                   "12:17 global\n"
                   "12:25 local\n"
                   "13:10 function\n"
                   "13:14 local\n");
}

TEST_F(Navigation, RenamePlans)
{
    // The plan covers the declaration and the uses of the local only; the global total keeps its
    // name.
    const auto local = a->planRename({6, 19}, "count");
    EXPECT_TRUE(local.ok) << local.reason;
    EXPECT_EQ(Spans(local.spans), "6:19 7:9 7:17 8:12");

    const auto global = a->planRename({3, 10}, "grand");
    EXPECT_TRUE(global.ok) << global.reason;
    EXPECT_EQ(Spans(global.spans), "3:10 11:30");

    // One rename that must be turned down: the position of the name, the new name, and the exact
    // text of the refusal.
    struct Refusal
    {
        jass::Position at;
        const char* name;
        const char* reason;
    };
    // The refusals cover both directions of hiding. Renaming the u of Bump to total would capture
    // that function's uses of the global, and renaming the global to u would make its uses in Bump
    // mean the local. The others are a name already taken in the same scope, in the script or in
    // the API, a name that is malformed or reserved, and a position whose name cannot be renamed
    // at all.
    for (const Refusal& r : {
             Refusal{{11, 19},
                     "total",
                     "this function uses the global 'total', which the "
                     "renamed name would hide"},
             Refusal{{5, 28}, "scale", "'scale' is already a parameter or local of this function"},
             Refusal{{2, 13}, "rate", "'rate' is already declared as a global"},
             Refusal{{2, 13},
                     "u",
                     "the function Bump has a local 'u' where total is used; it "
                     "would hide it"},
             Refusal{{2, 13}, "Bump", "'Bump' is already declared as a function"},
             Refusal{{5, 10}, "unit", "'unit' is already declared as a type in api.j"},
             Refusal{{2, 13}, "1abc", "'1abc' is not a valid name"},
             Refusal{{2, 13}, "x_", "'x_' is not a valid name"},
             Refusal{{2, 13}, "endif", "'endif' is a keyword"},
             Refusal{{2, 13}, "code", "'code' is a built-in type name"},
             Refusal{{18, 10}, "Log", "declared in api.j; API names cannot be renamed"},
             Refusal{{7, 5}, "x", "there is no declared name at this position"},
         }) {
        SCOPED_TRACE(r.name);
        const auto plan = a->planRename(r.at, r.name);
        EXPECT_FALSE(plan.ok);
        EXPECT_EQ(plan.reason, r.reason);
        // A refused plan carries no spans, so there is nothing a caller could apply by mistake.
        EXPECT_TRUE(plan.spans.empty());
    }
}

TEST(Rename, ParametersOfNativesBelongToTheirNative)
{
    const auto a = jass::CheckScript("native A takes integer x, real y returns nothing\n"
                                     "native B takes integer z returns nothing\n",
                                     "n.j", TestApi());
    // Column 24 is the x of A. The z in B belongs to another native and does not stand in the way.
    const auto plan = a->planRename({1, 24}, "z");
    EXPECT_TRUE(plan.ok) << plan.reason;
    EXPECT_EQ(Spans(plan.spans), "1:24");
    // y is the other parameter of the same native, so this one does clash.
    EXPECT_FALSE(a->planRename({1, 24}, "y").ok);
}

TEST(Rename, LocalsOfAFunctionWithoutAValidNameStillHideGlobals)
{
    const auto a = jass::CheckScript("globals\ninteger g = 0\nendglobals\n"
                                     "function type takes nothing returns nothing\n"
                                     "local integer v = g\nendfunction\n",
                                     "n.j", TestApi());
    // The header is reported because type cannot be a function name, but the body is still read,
    // and the check below depends on its local v.
    EXPECT_EQ(Render(a->diagnostics()), "4:10 L9");
    const auto plan = a->planRename({2, 9}, "v");
    EXPECT_FALSE(plan.ok);
    // With no valid name to show, the reason says "a function" where the fixture's case names
    // Bump.
    EXPECT_EQ(plan.reason, "a function has a local 'v' where g is used; it would hide it");
}

TEST(Dialect, ExtendedFilesAreRecognisedAndNotChecked)
{
    const auto vjass = jass::CheckScript("globals\ninteger g = 1\nendglobals\nlibrary Tools\n"
                                         "function A takes nothing returns nothing\ncall Nope()\n"
                                         "endfunction\nendlibrary\n",
                                         "v.j", TestApi());
    EXPECT_TRUE(vjass->dialect().extended);
    EXPECT_EQ(vjass->dialect().line, 4u);
    EXPECT_NE(vjass->dialect().reason.find("'library' on line 4"), std::string::npos)
        << vjass->dialect().reason;
    // The call to the undeclared Nope raises nothing, because a script of the extended dialect is
    // not checked.
    EXPECT_TRUE(vjass->diagnostics().empty());
    // Navigation still works on such a script: the outline holds g and A, and a position finds its
    // symbol.
    ASSERT_EQ(vjass->outline().size(), 2u);
    EXPECT_EQ(vjass->outline()[1].name, "A");
    EXPECT_TRUE(vjass->symbolAt({2, 9}));

    const auto directive = jass::CheckScript("//! import \"x.j\"\n", "d.j", TestApi());
    EXPECT_TRUE(directive->dialect().extended);
    EXPECT_EQ(
        directive->dialect().reason,
        "a '//! import' directive on line 1 belongs to a preprocessed dialect, not plain JASS");

    // A word such as scope is an ordinary variable name where a name is expected, and "//!" counts
    // only when it opens the comment.
    for (const char* plain : {"globals\ninteger scope = 1\nendglobals\n",
                              "function f takes nothing returns nothing\n// //! not at start\n"
                              "endfunction\n"}) {
        const auto a = jass::CheckScript(plain, "p.j", TestApi());
        EXPECT_FALSE(a->dialect().extended) << plain;
    }
}

TEST(Dialect, DecidedByConstructsThatAreNotJassNeverByACommentAlone)
{
    struct Case
    {
        const char* source;
        std::uint32_t line; // of the construct that makes it the extended dialect; 0: plain
        const char* findings;
    };
    // The findings show whether the checks really ran. A script judged plain must still report its
    // errors, such as the call at 3:6 or the real value given to an integer at 3:13, while an
    // extended one has no findings and names the line that decided it.
    for (const Case& c : std::initializer_list<Case>{
             // Compiled output keeps directives inside functions: there they are comments.
             {"function main takes nothing returns nothing\n   //! inject main\n"
              "call undeclared_zz()\nendfunction\n",
              0, "3:6 N2"},
             {"function f takes nothing returns nothing\n//! runtextmacro X()\nendfunction\n"
              "function g takes nothing returns nothing\nendfunction\n",
              0, ""},
             // Outside functions a known directive is the extended dialect, another word is not.
             {"//! inject main\n", 1, ""},
             {"globals\nendglobals\n//!textmacro T\n", 3, ""},
             {"//! a note about this file\nglobals\ninteger n = 1.5\nendglobals\n", 0, "3:13 T1"},
             {"function f takes nothing returns nothing\nendfunction\n\n//! novjass\n"
              "function g takes nothing returns nothing\nendfunction\n",
              4, ""},
             {"function f takes nothing returns nothing\nendfunction\nscope S\nendscope\n", 3, ""},
             {"function f takes nothing returns nothing\nmethod m takes nothing returns nothing\n"
              "endfunction\n",
              2, ""},
         }) {
        SCOPED_TRACE(c.source);
        const auto a = jass::CheckScript(c.source, "t.j", TestApi());
        EXPECT_EQ(a->dialect().extended, c.line != 0);
        EXPECT_EQ(a->dialect().line, c.line);
        EXPECT_EQ(Render(a->diagnostics()), c.findings);
    }
}

TEST(NoApi, UnknownNamesAreReportedOncePerName)
{
    const auto a =
        jass::CheckScript("function f takes nothing returns nothing\nlocal unit u = null\n"
                          "local unit v = null\ncall Foo(u)\ncall Foo(v)\ncall Later()\n"
                          "call Later()\nendfunction\nfunction Later takes nothing "
                          "returns nothing\nendfunction\n",
                          "m.j", jass::Environment::Empty());
    EXPECT_FALSE(a->apiScriptsSet());
    // unit and Foo are each used twice but reported only at their first use. Later is declared
    // further down in the script, so it is not an unknown name and both calls to it are reported.
    EXPECT_EQ(Render(a->diagnostics()), "2:7 N3 4:6 N2 6:6 N2 7:6 N2");
    EXPECT_EQ(a->diagnostics()[0].message, "unknown name (no API scripts set): 'unit'");
    EXPECT_EQ(a->diagnostics()[1].message, "unknown name (no API scripts set): 'Foo'");
    // The message for Later must therefore be a different one.
    EXPECT_EQ(a->diagnostics()[2].message.find("unknown name"), std::string::npos);

    // Built-in type names are never unknown names.
    const auto builtin = jass::CheckScript("function f takes nothing returns nothing\n"
                                           "set integer = 1\ncall real()\nendfunction\n",
                                           "m.j", jass::Environment::Empty());
    // Both words are built-in types, which exist without API scripts, so they are reported as
    // misused here and not as unknown.
    EXPECT_EQ(Render(builtin->diagnostics()), "2:5 N1 3:6 N2");
    EXPECT_EQ(builtin->diagnostics()[0].message, "'integer' is a type, not a variable");

    const auto withApi = jass::CheckScript("function f takes nothing returns nothing\ncall Foo()\n"
                                           "call Foo()\nendfunction\n",
                                           "m.j", TestApi());
    EXPECT_TRUE(withApi->apiScriptsSet());
    // With API scripts loaded, each use of an unknown name is reported, here both calls to Foo.
    EXPECT_EQ(Render(withApi->diagnostics()), "2:6 N2 3:6 N2");
}

TEST(MultiFile, DeclarationsPersistAcrossFilesInOrder)
{
    // The second file relies on the first for the type thing and the global unsetA, so the order
    // of the list matters.
    const auto api = jass::LoadApiScripts({
        {"first.j", "type thing extends handle\nglobals\ninteger unsetA\nendglobals\n"
                    "function F takes nothing returns nothing\nendfunction\n"},
        {"second.j", "native Late takes nothing returns thing\nglobals\ninteger k = unsetA\n"
                     "thing t = null\nendglobals\nfunction F takes nothing returns nothing\n"
                     "endfunction\n"},
    });
    // Both findings are in second.j: unsetA is read without having been given a value, and F is
    // declared a second time. Rows carry no file name, so the file is checked separately below.
    EXPECT_EQ(Render(api.diagnostics), "3:13 I2 6:10 N5");
    ASSERT_EQ(api.diagnostics.size(), 2u);
    EXPECT_EQ(api.diagnostics[0].file, "second.j");
    const auto map = jass::CheckScript("globals\nthing mine = Late()\ninteger m = unsetA\n"
                                       "endglobals\nfunction G takes nothing returns nothing\n"
                                       "call F()\nendfunction\n",
                                       "map.j", api.environment);
    // That unsetA has no value is remembered past the loading of the API scripts, so reading it in
    // the map is reported too. The type thing and both functions resolve without a finding.
    EXPECT_EQ(Render(map->diagnostics()), "3:13 I2");
    const auto late = map->symbolAt({2, 14});
    ASSERT_TRUE(late);
    EXPECT_EQ(late->file, "second.j");
    EXPECT_EQ(late->line, 1u);
}

} // namespace

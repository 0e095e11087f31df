// Every rule of the language: a short script and the diagnostics it must raise ("LINE:COL ID"),
// checked against the test API script.
#include "LanguageTestSupport.h"

#include "JassLexicon.h"
#include "LineCutter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using jass_test::Render;
using jass_test::TestApi;
using namespace std::string_view_literals;

namespace {

// One script and the exact text its diagnostics must render to. Both members are views and own
// nothing: the strings that InF and + build in a case list are temporaries, which live until the
// ExpectRules call expression ends. Storing such cases in a variable for later use would leave the
// views dangling.
struct RuleCase
{
    std::string_view source;
    std::string_view expected;
};

// Runs every case through the checker with the same file-level switches. The switches argument is
// a list of words separated by single spaces. It must stay a void function, because the ASSERT
// inside returns from it without a value.
void ExpectRules(std::initializer_list<RuleCase> cases, std::string_view switches = {})
{
    for (const auto& c : cases) {
        // The cases share one EXPECT line, so the trace is what tells which script failed.
        SCOPED_TRACE(testing::Message() << "source:\n" << std::string(c.source));
        jass::Switches sw;
        // Cuts the list into words. For "+nosemanticerror +nomodulooperator" the first word is 0
        // to 16, the next starts at 17 and ends at the list's size, 34; then at becomes 35 and the
        // loop stops. An empty list skips the loop.
        for (std::size_t at = 0; at < switches.size();) {
            // The last word has no space after it, so find gives npos and min turns that into the
            // end of the list. Without it, npos + 1 would wrap to 0 and the loop would start over
            // forever.
            const std::size_t end = std::min(switches.find(' ', at), switches.size());
            // A misspelt switch would otherwise run the case with the rule off and give a
            // misleading result. The assertion leaves only ExpectRules; the calling test goes on
            // with its next statement.
            ASSERT_TRUE(sw.apply(switches.substr(at, end - at)));
            at = end + 1;
        }
        const auto a = jass::CheckScript(c.source, "t.j", TestApi(), sw);
        // EXPECT, not ASSERT, so that one failing case does not hide the ones after it.
        EXPECT_EQ(Render(a->diagnostics()), std::string(c.expected));
    }
}

constexpr std::string_view kF = "function f takes nothing returns nothing\n";

// Wraps statements in a function without parameters or a return value. The body must end with a
// line break, or endfunction would land on the last statement's line. Text added after the result
// continues on the line after endfunction.
std::string InF(std::string_view body)
{
    return std::string(kF) + std::string(body) + "endfunction\n";
}

TEST(Rules, Lexical)
{
    // Straddles the string length limit: 1024 characters raise L8 at the opening quote, column 12,
    // and 1023 raise nothing.
    const std::string big = "globals\nstring s = \"" + std::string(1024, 'a') + "\"\n" +
                            "string t = \"" + std::string(1023, 'a') + "\"\nendglobals\n";
    // The NUL is added as std::string("\0", 1) because a plain literal converted through a char
    // pointer would end there and cut off the rest of the script.
    ExpectRules({
        {"function f takes nothing returns nothing\ncall f();\nendfunction\n", "2:9 L1"},
        {"globals\ninteger _a\ninteger b_ = 1\nendglobals\n", "2:9 L1 3:10 L1"},
        {"globals\ninteger x = 08\ninteger y = 07\ninteger z = 0x\nendglobals\n",
         "2:13 L4 4:14 S0"},
        {"globals\ninteger x = 'ab'\ninteger y = 'abcd'\ninteger z = ''\nendglobals\n",
         "2:13 L5 4:13 L5"},
        {"globals\ninteger x = 'a\\\\bc'\ninteger y = 'a\\\\'\ninteger z = '\\n'\nendglobals\n",
         "2:13 L6 3:13 L5 3:13 L6"},
        {"globals\nstring s = \"\\q\"\ninteger x = '\\x'\ninteger y = '\\''\nstring t = \"\\\"'\"\n"
         "integer z = '\"'\nendglobals\n",
         "2:13 L7 3:14 L7 4:14 L7"},
        {"globals\nstring s = \"a\\\nb\"\nendglobals\n", "2:14 L7"},
        {"globals\nstring s = \"a"
         "\x01"
         "\"\nstring t = \"a" +
             std::string("\0", 1) + "b\"\n// \xFF\nendglobals\n",
         "3:14 L2 4:4 L2"},
        {big, "2:12 L8"},
        {"globals\ninteger type\nendglobals\n", "2:9 L9"},
        {"function f takes integer alias returns nothing\nendfunction\n", "1:26 L9"},
        {"function f takes nothing returns integer\nreturn 1 call f()\nendfunction\n", "2:10 L10"},
        {"function f takes boolean c returns nothing\nif c then call f(c) endif\nendif\n"
         "endfunction\n",
         "2:11 L10"},
        {"function f takes boolean c returns nothing\nif c then\nelse if c then\nendif\n"
         "endfunction\n",
         "3:6 L10"},
        {"globals\ninteger x = $\nreal y = .\ninteger z = 1 ! 2\nendglobals\n",
         "2:13 L1 2:14 S0 3:10 L1 3:11 S0 4:15 L1 4:17 S0"},
        {"globals\nstring s = \"never closed\nendglobals\n", "1:1 S11 2:12 S0"},
    });
}

// The sv suffix keeps the text after an embedded NUL, which a view made from a char pointer would
// drop. The rawcode literal is split before its b because b is a hex digit and would join the \x95
// escape. Its four bytes pass the length rule, so rawcode length is counted in bytes. The byte
// order mark is accepted at the start and also between two words, where it separates them.
TEST(Rules, BytesOutsideLiterals)
{
    // The NUL, 0xFF and control bytes are stray outside literals; inside they are L2 or content.
    ExpectRules({
        {std::string_view("globals\ninteger x = 1\x1A\nendglobals\n"), "2:14 L1"},
        {"globals\nstring s = \"a\0b\"\nendglobals\n"sv, "2:14 L2"},
        {std::string_view("// a\xFF comment\n"), "1:5 L2"},
        {std::string_view("globals\ninteger x = 'a\x95"
                          "b\x95'\nendglobals\n"),
         ""},
        {std::string_view("\xEF\xBB\xBFglobals\ninteger\xEF\xBB\xBFx=13\nendglobals\n"), ""},
    });
}

TEST(Rules, Structure)
{
    // The position tells what the parser was waiting for. An unclosed parenthesis in "return (1 +
    // 2" is reported at column 14, just past the end of the line, but a surplus one is reported on
    // itself. A block cut short by another closing word is reported at that word; a loop that
    // reaches the end of the script is reported at the loop. An exitwhen inside an if is accepted
    // as long as a loop encloses it.
    ExpectRules({
        {"call f()\n", "1:1 S1"},
        {InF("integer i = 2\n"), "2:1 S2"},
        {InF("local integer a\nset a = 1\nlocal integer b\n"), "4:1 S3"},
        {InF("f()\n"), "2:1 S4"},
        {InF("set f()\n"), "2:5 S5"},
        {InF("local unit u\nset unit u = null\nset u unit = null\n"), "3:5 S6 4:5 S6"},
        {"function f takes boolean a, boolean b returns nothing\nif a = b then\nendif\n"
         "endfunction\n",
         "2:6 S7"},
        {"function f takes nothing returns integer\nreturn (1 + 2\nendfunction\n", "2:14 S8"},
        {"function f takes nothing returns integer\nreturn 1)\nendfunction\n", "2:9 S8"},
        {"function f takes nothing return integer\nendfunction\n", "1:26 S9"},
        {"function f takes boolean x returns nothing\nif x\nendif\nendfunction\n", "2:5 S10"},
        {"function f takes boolean c returns nothing\nif c then\nendfunction\n", "3:1 S11"},
        {InF("endif\n"), "2:1 S11"},
        {InF("loop\nif true then\nendloop\n"), "4:1 S11"},
        {"function f takes nothing returns nothing\nloop\n", "2:1 S11"},
        {InF("exitwhen true\nloop\nif true then\nexitwhen true\nendif\nendloop\n"), "2:1 S12"},
        {InF("type foo extends integer\n"), "2:1 S13"},
        {InF("constant local integer c = 1\n"), "2:1 S14"},
        {InF("local constant integer c = 1\n"), "2:7 S14"},
        {"globals\nendglobals\nglobals\nendglobals\n", "3:1 S15"},
        {"function f takes nothing returns nothing\nendfunction\nnative n takes nothing returns "
         "nothing\n",
         "3:1 S16"},
        {"globals\nboolean B true\nendglobals\n", "2:11 S17"},
        {"globals integer x\nendglobals\n", "1:9 S18"},
        {"function g takes nothing returns nothing\nendfunction\nfunction f takes nothing returns "
         "code\nreturn function g(3)\nendfunction\n",
         "4:18 S19"},
        {"function f takes integer a returns integer\nreturn f()[0]\nendfunction\n",
         "2:10 C2 2:11 S0"},
    });
}

TEST(Rules, Names)
{
    // Names count from their declaration on, so calling a function declared further down gets the
    // same N2 as calling one that does not exist, and a type cannot extend itself. A local may
    // take the name of a handle type such as effect, but that type is then hidden: the next "local
    // effect sfx" raises N8. A built-in type name is refused at once with N7.
    ExpectRules({
        {InF("set zz = 1\n"), "2:5 N1"},
        {InF("call later()\n") + "function later takes nothing returns nothing\nendfunction\n",
         "2:6 N2"},
        {InF("local code c = function later\n") +
             "function later takes nothing returns nothing\nendfunction\n",
         "2:25 N2"},
        {"globals\nlocust l\nendglobals\ntype later extends later\n", "2:1 N3 4:20 N3"},
        {"function foo takes nothing returns integer\nreturn foo\nendfunction\n", "2:8 N4"},
        {"globals\neffect effect\nendglobals\nfunction integer takes nothing returns nothing\n"
         "endfunction\nfunction ApiLog takes nothing returns nothing\nendfunction\n",
         "2:8 N5 4:10 N5 6:10 N5"},
        {"function f takes integer i returns nothing\nlocal integer i\nendfunction\n", "2:15 N6"},
        {"function f takes integer i, real i returns nothing\nendfunction\n", "1:34 N6"},
        {InF("local integer integer\n"), "2:15 N7"},
        {InF("local effect effect\nlocal effect sfx\n"), "3:7 N8"},
        {"function f takes effect effect returns nothing\nlocal effect e\nendfunction\n", "2:7 N8"},
        {InF("local effect effect\n"), ""},
        // A local hides a global only in its own function; a local named like a function does
        // not stop calls to it.
        {"globals\nreal g = 1.0\nendglobals\nfunction a takes nothing returns nothing\n"
         "local string g = \"x\"\nlocal integer ApiDouble = ApiDouble(2)\nset g = \"y\"\n"
         "endfunction\nfunction b takes nothing returns nothing\nset g = 2.0\nendfunction\n",
         ""},
    });
}

TEST(Rules, Types)
{
    // Conversions go one way: integer fits real and unit fits widget, but not real to integer or
    // handle to unit. Null fits string, code and handle types but not boolean. Comparisons with <
    // need a number on at least one side, so "null < 1" passes and "null < null" does not. "1 < 2
    // < 3" fails because its left half is already boolean, while "5 > 4 == 5 < 7" passes because
    // == binds more loosely.
    ExpectRules({
        {InF("local integer i = 1.5\nlocal real r = 1\n"), "2:19 T1"},
        {"globals\nboolean b = null\nstring s = null\ncode c = null\nunit u = null\n"
         "endglobals\n",
         "2:13 T1"},
        {"function f takes handle h, unit u returns nothing\nlocal unit v = h\nlocal timer t = u\n"
         "local widget w = u\nendfunction\n",
         "2:16 T1 3:17 T1"},
        {InF("local integer i = ApiLog(\"x\")\n"), "2:19 T1"},
        {InF("if 1 then\nendif\nloop\nexitwhen 1\nendloop\n"), "2:4 T2 5:10 T2"},
        {"globals\ninteger x = null + 1\nstring s = \"a\" + 5\nstring t = \"a\" + null\n"
         "string u = \"a\" + \"b\"\nreal r = 1 + 2.0\nendglobals\n",
         "2:13 T3 3:12 T3 4:12 T3"},
        {"globals\nreal x = 123.5 % 21\ninteger y = 7 % 2\nendglobals\n", "2:10 T4"},
        {"globals\nstring r = + \"foobar\"\ninteger n = -null\nreal x = -1.5\nendglobals\n",
         "2:12 T5 3:13 T5"},
        {"globals\nboolean b = \"a\" < \"b\"\nboolean c = 1 < 2 < 3\nboolean d = null < 1\n"
         "boolean e = null < null\nendglobals\n",
         "2:13 T6 3:13 T6 5:13 T6"},
        {"globals\nboolean b = 1 == \"1\"\nboolean c = true != 1\nendglobals\n"
         "function f takes unit u, timer t returns nothing\nlocal boolean x = u == 0\n"
         "local boolean y = u == t\nendfunction\n",
         "2:13 T7 3:13 T7 6:19 T7"},
        {"globals\nboolean a = 5 > 4 == 5 < 7\nboolean b = 1 == 2 != false\nboolean c = null == "
         "null\nboolean d = true == null\nboolean e = not a == b\nboolean f = a or b and c\n"
         "endglobals\n",
         ""},
        {"globals\nboolean a = not 1\nboolean b = true and 1\nendglobals\n", "2:17 T1 3:22 T1"},
        {"type myint extends integer\nglobals\nmyint m = 3\nreal r = m\nendglobals\n", ""},
    });
}

TEST(Rules, CallsAndReturns)
{
    // Builds a call with 32 arguments to a function that takes one string. C4 marks the function
    // name, C3 the first argument for its type and C1 the second, so surplus arguments raise one
    // finding at the first of them, not one each.
    std::string many = "call ApiLog(1";
    for (int i = 2; i <= 32; ++i)
        many += "," + std::to_string(i);
    many += ")\n";
    // A missing argument is reported at the closing parenthesis, column 24 in the SpawnUnit case.
    // Returns are stricter than assignments: "return 1" in a function returning real is R3,
    // although "local real r = 1" is accepted, and null is refused for code but accepted for
    // string.
    ExpectRules({
        {InF("call ApiLog(\"a\", 2)\n"), "2:18 C1"},
        {InF("call SpawnUnit(3, 3, 1.)\n"), "2:24 C2"},
        {InF("call RandomInt(3.4, \"x\")\n"), "2:16 C3 2:21 C3"},
        {InF(many), "2:6 C4 2:13 C3 2:15 C1"},
        {InF("return 1\n"), "2:8 R1"},
        {"function f takes nothing returns integer\nreturn\nendfunction\n", "2:1 R2"},
        {"function f takes nothing returns real\nreturn 1\nendfunction\n", "2:8 R3"},
        {"function f takes nothing returns code\nreturn null\nendfunction\n", "2:8 R3"},
        {"function f takes nothing returns integer\nreturn null\nendfunction\n", "2:8 R3"},
        {"function f takes handle h returns unit\nreturn h\nendfunction\n", "2:8 R3"},
        {"function f takes unit u returns handle\nreturn u\nendfunction\n"
         "function g takes nothing returns string\nreturn null\nendfunction\n",
         ""},
        {"function f takes nothing returns integer\nreturn ApiLog(\"x\")\nendfunction\n", "2:8 R3"},
    });
}

TEST(Rules, MissingReturn)
{
    constexpr std::string_view h = "function f takes boolean a, boolean b returns integer\n";
    auto fn = [&](std::string_view body) {
        return std::string(h) + std::string(body) + "endfunction\n";
    };
    // R4 is placed on endfunction. An if returns only when it has an else and each branch returns:
    // with an empty elseif the finding is at 8:1, and without an else at 7:1. A return inside a
    // loop counts, one behind debug does not, and statements after a return do not undo it.
    ExpectRules({
        {fn("if a then\nreturn 1\nelseif b then\nreturn 2\nelse\nreturn 3\nendif\n"), ""},
        {fn("if a then\nreturn 1\nelseif b then\nelse\nreturn 1\nendif\n"), "8:1 R4"},
        {fn("if a then\nreturn 1\nelseif b then\nreturn 2\nendif\n"), "7:1 R4"},
        {fn("if a then\nreturn 1\nendif\nloop\nreturn 2\nendloop\n"), ""},
        {fn("loop\nexitwhen a\nendloop\n"), "5:1 R4"},
        {fn(""), "2:1 R4"},
        {fn("debug return 1\n"), "3:1 R4"},
        {fn("return 1\nset a = true\n"), ""},
    });
}

TEST(Rules, ConstantsArraysCode)
{
    ExpectRules({
        {"globals\nconstant integer C\nendglobals\n", "2:18 K1"},
        {InF("set MAX_SLOTS = 2\n"), "2:5 K2"},
        {"globals\ninteger x = 0\ninteger array xs\nendglobals\nconstant function f takes integer "
         "p "
         "returns nothing\nlocal integer x = 1\nset x = 2\nset p = 3\nset xs[0] = 1\nendfunction\n",
         "9:5 K3"},
        {"constant function f takes nothing returns nothing\nlocal integer a = RandomInt(0, 1)\n"
         "local integer b = MathMax(1, 2)\nlocal code c = function f\ncall f()\nendfunction\n",
         "2:19 K4"},
        {"globals\nconstant integer array A\nendglobals\n", "2:18 K5"},
        {"globals\ninteger array A = 1\nendglobals\n", "2:17 A1"},
        {"globals\ninteger array arr\nendglobals\nfunction f takes nothing returns integer\n"
         "set arr = 2\ncall ApiDouble(arr)\nreturn arr\nendfunction\n",
         "5:5 A2 6:16 A2 7:8 A2"},
        {InF("local integer x = 0\nset x[1] = 2\n"), "3:5 A3"},
        {"globals\ninteger array asdf\ninteger v = asdf[\"foo\"]\ninteger w = asdf[3.1]\n"
         "integer n = asdf[null]\nendglobals\n",
         "3:18 A4 4:18 A4"},
        {"function f takes integer array a returns nothing\nendfunction\n", "1:26 A5"},
        {"globals\ncode array A\nendglobals\n", "2:12 A6"},
        {"function foo takes integer i returns nothing\nendfunction\nfunction f takes nothing "
         "returns code\nreturn function foo\nendfunction\n",
         "4:17 D1"},
        {InF("local code c = function SyncStart\nlocal code d = null\n"), "2:25 D2"},
        {"function g takes nothing returns nothing\nendfunction\n" +
             InF("local code c = function g\n"
                 "local boolean b = c == "
                 "function g\n"),
         ""},
    });
}

TEST(Rules, Initialisation)
{
    // A set in one branch of an if is enough to allow a later read, but a set further down a loop
    // body does not cover a read above it, hence 5:16. Array elements may be read without ever
    // being set. Some calls depend on place: recursion is I4 in a local initialiser but fine in a
    // return, and GetObjectName is G1 in a global initialiser but fine in a local one.
    ExpectRules({
        {"function f takes nothing returns integer\nlocal integer a\nreturn a\nendfunction\n",
         "3:8 I1"},
        {InF("local integer x = x\n"), "2:19 I1"},
        {InF("local integer x\nset x = x + 1\n"), "3:9 I1"},
        {"function f takes boolean c returns integer\nlocal integer x\nlocal integer array xs\n"
         "if c then\nset x = 1\nendif\nset xs[0] = xs[1]\nreturn x\nendfunction\n",
         ""},
        {"function f takes boolean c returns integer\nlocal integer x\nloop\nexitwhen c\n"
         "call ApiDouble(x)\nset x = 1\nendloop\nreturn x\nendfunction\n",
         "5:16 I1"},
        {"globals\ninteger a\ninteger b = a + 3\ninteger c = api_unset\ninteger array d\n"
         "integer e = d[0]\nendglobals\n",
         "3:13 I2 4:13 I2"},
        {"globals\ninteger g = h\ninteger h = 1\nendglobals\n", "2:13 I3"},
        {"function foo takes nothing returns integer\nlocal integer x = foo()\nreturn foo()\n"
         "endfunction\n",
         "2:19 I4"},
        {"globals\nstring foo = GetObjectName('hpea')\ninteger o = OrderId(\"stop\")\n"
         "endglobals\n" +
             InF("local string s = GetObjectName('hpea')\n"),
         "2:14 G1 3:13 G1"},
    });
}

TEST(Rules, Switches)
{
    // One character over the limit of the long name check below: 3959 characters raise O7, and the
    // 3958 left by substr(1) do not.
    const std::string longName(3959, 'n');
    // An annotation applies to the function right below it. Several annotation lines in a row add
    // up and unknown words in them are skipped, but a blank line or an ordinary comment in between
    // cancels them. They do not reach globals blocks, so the T1 there stays. With rb only the last
    // return must fit the return type: "return h" then "return 0" passes, the reverse order gives
    // R3 at 4:8.
    ExpectRules({
        {"function f takes handle h returns integer\nreturn h\nreturn 0\nendfunction\n", "2:8 R3"},
        {"//# +rb\nfunction f takes handle h returns integer\nreturn h\nreturn 0\nendfunction\n",
         ""},
        {"//# +rb\nfunction f takes handle h returns integer\nreturn 0\nreturn h\nendfunction\n",
         "4:8 R3"},
        {"//#+rb\n//# +rbutts -shadow\nfunction f takes handle h returns integer\nreturn h\n"
         "return 0\nendfunction\n",
         ""},
        {"//# +rb\n\nfunction f takes handle h returns integer\nreturn h\nreturn 0\nendfunction\n",
         "4:8 R3"},
        {"//# +rb\n// note\nfunction f takes handle h returns integer\nreturn h\nreturn 0\n"
         "endfunction\n",
         "4:8 R3"},
        {"function f takes handle h returns integer\n//# +rb\nreturn h\nreturn 0\nendfunction\n",
         "3:8 R3"},
        {"//# +nosemanticerror\nglobals\ninteger x = 1.5\nendglobals\n", "3:13 T1"},
        {"//# +nosemanticerror\nfunction f takes nothing returns integer\nreturn function f\n"
         "endfunction\n",
         ""},
        {"//# +noruntimeerror\nfunction f takes nothing returns nothing\nlocal code c = function "
         "SyncStart\nendfunction\n",
         ""},
        {"//# +nosyntaxerror\nfunction f takes nothing returns nothing\ncall f();\nendfunction\n",
         ""},
        {"//# +oldpatch\nfunction f takes nothing returns integer\nreturn 5 % 2\nendfunction\n",
         "3:10 O6"},
        {"function f takes nothing returns integer\nreturn 5 % 2\nendfunction\n//# +oldpatch\n",
         ""},
        {"function f takes nothing returns nothing\nendfunction\n//# +rb", ""},
        // The header is checked before the annotation above it applies.
        {"function f takes nothing returns nothing\nendfunction\n//# +nosemanticerror\n"
         "function f takes nothing returns nothing\nreturn 1\nendfunction\n",
         "4:10 N5"},
        {"//# +nosemanticerror\nfunction g takes locust l returns nothing\ncall Nope()\n"
         "endfunction\n",
         "2:18 N3"},
        {"globals\ninteger slots\ninteger total\nendglobals\n//# +shadow\nfunction g takes "
         "integer slots returns nothing\nlocal real total\nendfunction\n",
         "7:12 O3"},
        // Natives always use the file-level switches.
        {"//# +nosemanticerror\nnative N takes locust l returns nothing\n", "2:16 N3"},
    });
    // Only a function named directly in Filter is checked for its return type: g returns nothing
    // and is marked at 7:29, h returns boolean and passes, and the code variable c passes although
    // it holds g.
    ExpectRules({{"function g takes nothing returns nothing\nendfunction\nfunction h takes nothing "
                  "returns boolean\nreturn true\nendfunction\n" +
                      InF("local filterfunc x = Filter(function g)\nlocal filterfunc y = "
                          "Filter(function h)\nlocal code c = function g\nset x = Filter(c)\n"),
                  "7:29 O2"}},
                "+filter");
    // Given for the whole file, the switch also covers the header, so the parameter at 1:26 is
    // reported. With the annotation above a function, only its local was.
    ExpectRules({{"function f takes integer api_speed returns nothing\nlocal real ApiLog\n"
                  "local integer unit\nendfunction\n",
                  "1:26 O3 2:12 O3 3:15 O3"}},
                "+shadow");
    // The read before the assignment is reported and the return after it is not.
    ExpectRules({{"function f takes nothing returns integer\nlocal integer a = api_unset\nset "
                  "api_unset = 1\nreturn api_unset\nendfunction\n",
                  "2:19 O4"}},
                "+checkglobalsinit");
    ExpectRules(
        {{InF("local integer a = StringHash(\"foo\")\nlocal integer b = StringHash(\"Foo\")\n"
              "local integer c = StringHash(\"foo\")\nlocal integer d = StringHash(\"a//b\")\n"
              "local integer e = StringHash(\"A\\\\B\")\nlocal integer g = StringHash(\"bar\")\n"),
          "3:30 O5 6:30 O5"}},
        "+checkstringhash");
    // O6 marks the operator, column 15, while T4 marks the start of the whole operation.
    ExpectRules({{"globals\ninteger x = 5 % 2\nendglobals\n", "2:15 O6"}}, "+nomodulooperator");
    ExpectRules({{"globals\ninteger " + longName + " = 1\ninteger " + longName.substr(1) +
                      " = 2\n" + "endglobals\n",
                  "2:9 O7"}},
                "+checklongnames");
    // The minus sign is not part of the literal, so -2147483648 is reported at column 14, on the
    // digits, just like 2147483648 without a sign. 2147483647 is the largest decimal that passes.
    // Zeros at the end of a real do not count against its precision.
    ExpectRules({{"globals\ninteger x = 2147483648\ninteger y = 0xFFFFFFFF\nreal z = 0.0333333333\n"
                  "integer w = 2147483647\nreal v = 1.0000000000\ninteger n = -2147483648\n"
                  "integer r = 'zzzz'\nendglobals\n",
                  "2:13 O8 3:13 O8 4:10 O8 7:14 O8"}},
                "+checknumberliterals");
    // Silencing semantic errors leaves the optional checks working: T1 disappears and O6 stays.
    ExpectRules({{"globals\ninteger x = 1.5\nendglobals\n", ""},
                 {"globals\ninteger x = 5 % 2\nendglobals\n", "2:15 O6"}},
                "+nosemanticerror +nomodulooperator");
    // Switch words: unknown words change nothing; oldpatch is four switches at once.
    jass::Switches s;
    EXPECT_FALSE(s.apply("+rbutts"));
    // A word needs its sign; without + or - it is refused, even when the name is known.
    EXPECT_FALSE(s.apply("rb"));
    EXPECT_TRUE(s.apply("+oldpatch"));
    EXPECT_TRUE(s.has(jass::Switches::kReturnBug) && s.has(jass::Switches::kFilter) &&
                s.has(jass::Switches::kNoModuloOperator) && s.has(jass::Switches::kCheckLongNames));
    // A switch that came in through oldpatch can still be turned off by itself.
    EXPECT_TRUE(s.apply("-rb"));
    EXPECT_FALSE(s.has(jass::Switches::kReturnBug));
}

TEST(Rules, LineBreaksAndPositions)
{
    // Lone CR and CR LF end lines; a comment runs to LF only, so a lone CR inside it hides code.
    ExpectRules({
        {"function f takes nothing returns integer\r\nreturn 1.5\r\nendfunction\r\n", "2:8 R3"},
        {"function f takes nothing returns integer\rreturn 1.5\rendfunction\r", "2:8 R3"},
        {"function f takes nothing returns integer\r\r\nreturn 1.5\nendfunction\n", "3:8 R3"},
        {"function f takes nothing returns integer // c\rreturn 1\rendfunction\n",
         "1:1 S11 1:10 R4"},
        {"function f takes nothing returns integer\r// c\rreturn 1\rendfunction\n",
         "1:1 S11 1:10 R4"},
        {"globals\nstring s = \"a\r\nb\rc\"\ninteger x = 1.5\nendglobals\n", "5:13 T1"},
        {"globals\ninteger r = '\r\n\r\n'\ninteger q = 1.5\nendglobals\n", "5:13 T1"},
        {"function f takes nothing returns integer\nreturn 0\nendfunction // the end", ""},
    });
}

// The editor's line and byte column of `offset`, cutting lines as the editor does.
std::pair<std::uint32_t, std::uint32_t> EditorPosition(std::string_view text, std::size_t offset)
{
    std::uint32_t line = 0;
    std::size_t start = 0;
    syn::ForEachLine(text, [&](std::string_view l) {
        // Works only because the callback gets views into text itself; the pointer difference is
        // then the line's byte offset.
        const auto at = static_cast<std::size_t>(l.data() - text.data());
        if (at <= offset) {
            ++line;
            start = at;
        }
    });
    return {line, static_cast<std::uint32_t>(offset - start + 1)};
}

TEST(Rules, LinesAreCountedAsTheEditorCountsThem)
{
    // CR CR LF ends one statement and two lines; breaks inside strings, rawcodes and comments
    // count too.
    const std::vector<std::string> pieces = {"\n",     "\r\n",   "\r",   "\r\r\n", "\r\r\r\n",
                                             "\n\r\n", "\r\n\r", "\n\n", " \r\r",  "\r \r\n"};
    std::string text = "function f takes nothing returns nothing\n";
    // Gives each call its own undeclared name, so each statement raises one finding that can be
    // traced back to its place in the text.
    int marker = 0;
    for (const std::string& piece : pieces)
        text += "call zz" + std::to_string(marker++) + "()" + piece;
    // The string, the comment and the rawcode in the next statement hold breaks of their own; the
    // calls after them come out on the wrong line if any of those is missed.
    text += "call zz" + std::to_string(marker++) + "(\"a\r\r\nb\rc\n\r\") // note\r\rmore\r\r\n";
    text += "call zz" + std::to_string(marker++) + "('\r\r\n\r')\n";
    text += "call zz" + std::to_string(marker++) + "()\nendfunction\n";
    const auto a = jass::CheckScript(text, "t.j", TestApi());
    // marker now holds the number of calls, 13: ten pieces and three more. A statement lost or
    // reported twice stops the test here.
    ASSERT_EQ(a->diagnostics().size(), static_cast<std::size_t>(marker));
    for (const jass::Diagnostic& d : a->diagnostics()) {
        SCOPED_TRACE(d.message);
        const std::size_t name = d.message.find("zz");
        ASSERT_NE(name, std::string::npos);
        // Takes the name out of the message, which must end with the name and exactly one more
        // character. The added parenthesis keeps zz1 from matching the start of zz10.
        const std::string marked = d.message.substr(name, d.message.size() - name - 1) + "(";
        const auto [line, column] = EditorPosition(text, text.find(marked));
        EXPECT_EQ(d.line, line);
        EXPECT_EQ(d.column, column);
    }
    std::uint32_t lines = 0;
    syn::ForEachLine(text, [&](std::string_view) { ++lines; });
    EXPECT_EQ(a->lineCount(), lines + 1); // the text ends with a break: an empty last line
}

TEST(Rules, DeepNestingIsReportedNotOverflowed)
{
    // The first parenthesis is at column 13, so the finding at column 213 is on the 201st. It must
    // be the only one: the thousands of parentheses behind it may not raise errors of their own.
    const std::string parens = "globals\ninteger x = " + std::string(5000, '(') + "1" +
                               std::string(5000, ')') + "\nendglobals\n";
    const auto p = jass::CheckScript(parens, "t.j", TestApi());
    ASSERT_EQ(Render(p->diagnostics()), "2:213 S0");
    EXPECT_EQ(p->diagnostics()[0].message,
              "expressions nested deeper than 200 levels are not supported");

    // The same limit for a prefix operator. Each "not " is four characters wide, so column 809 =
    // 13 + 4 * 199 is the 200th.
    std::string nots = "globals\nboolean b = ";
    for (int i = 0; i < 5000; ++i)
        nots += "not ";
    EXPECT_EQ(
        Render(jass::CheckScript(nots + "true\nendglobals\n", "t.j", TestApi())->diagnostics()),
        "2:809 S0");

    // Past the limit one finding; the blocks inside it are passed over to where the nesting
    // comes back within it, and what follows is checked again.
    std::string ifs(kF);
    for (int i = 0; i < 5000; ++i)
        ifs += i % 3 == 2 ? "loop\n" : "if true then\n";
    for (int i = 4999; i >= 0; --i)
        ifs += i % 3 == 2 ? "endloop\n" : i % 2 ? "else\nendif\n" : "endif\n";
    const auto deep = jass::CheckScript(ifs + "call Nope()\nendfunction\n", "t.j", TestApi());
    EXPECT_EQ(Render(deep->diagnostics()), "202:1 S0 11669:6 N2");
    EXPECT_EQ(deep->diagnostics()[0].message,
              "blocks nested deeper than 200 levels are not supported");
    // A function that ends inside the deep blocks ends there all the same.
    std::string unclosed(kF);
    for (int i = 0; i < 300; ++i)
        unclosed += "if true then\n";
    unclosed += "endfunction\nfunction g takes nothing returns nothing\ncall Nope()\nendfunction\n";
    EXPECT_EQ(Render(jass::CheckScript(unclosed, "t.j", TestApi())->diagnostics()),
              "202:1 S0 302:1 S11 304:6 N2");

    // Repeated debug words in front of one statement are accepted.
    const std::string debugs = InF("debug debug debug debug call f()\n");
    EXPECT_EQ(Render(jass::CheckScript(debugs, "t.j", TestApi())->diagnostics()), "");
}

TEST(Rules, DiagnosticsCarryRangeClassAndMessage)
{
    const auto a = jass::CheckScript(InF("local integer i = 1.5 + 2\nlocal code c = function "
                                         "SyncStart\nlocal string s = \"multi\nline\" + 1\n"),
                                     "range.j", TestApi());
    // An assertion, because the lines below index the first three diagnostics.
    ASSERT_EQ(Render(a->diagnostics()), "2:19 T1 3:25 D2 4:18 T3");
    const auto& t1 = a->diagnostics()[0];
    EXPECT_EQ(t1.file, "range.j");
    EXPECT_EQ(t1.endColumn, 26u); // `1.5 + 2`, end exclusive
    EXPECT_EQ(t1.diagClass(), jass::DiagClass::Sem);
    EXPECT_EQ(t1.message, "the initialiser of type real does not fit integer");
    EXPECT_EQ(a->diagnostics()[1].diagClass(), jass::DiagClass::Game);
    // The string opens at column 18 and its first line ends with the i-less tail of the word at
    // column 23, so the exclusive end is 24.
    EXPECT_EQ(a->diagnostics()[2].endColumn, 24u); // a string across lines is marked on its first
    EXPECT_EQ(jass::ClassName(jass::RuleClass(jass::Rule::O6)), "OPT");
}

TEST(Lexicon, TablesAgreeWithTheLexer)
{
    // Uses each listed keyword as a variable name, which the lexer or parser must refuse. Only the
    // first finding is compared, since a keyword in that place can upset what follows. The loop
    // finds table entries the lexer does not know, not keywords missing from the table.
    for (std::string_view k : jass::lexicon::kKeywords) {
        SCOPED_TRACE(std::string(k));
        const auto a = jass::CheckScript("globals\ninteger " + std::string(k) + "\nendglobals\n",
                                         "t.j", TestApi());
        ASSERT_FALSE(a->diagnostics().empty());
        const std::string_view id = a->diagnostics()[0].id();
        EXPECT_TRUE(id == "S0" || id == "L9" || id == "L10") << id;
    }
    // Declares a global named after its own type. The name starts two columns past the type's
    // length, so "integer integer" gives 2:9.
    for (std::string_view t : jass::lexicon::kBuiltinTypes)
        EXPECT_EQ(Render(jass::CheckScript("globals\n" + std::string(t) + " " + std::string(t) +
                                               "\nendglobals\n",
                                           "t.j", TestApi())
                             ->diagnostics()),
                  "2:" + std::to_string(t.size() + 2) + " N5");
    EXPECT_TRUE(jass::lexicon::IsIdentifier("a1_b2"));
    EXPECT_FALSE(jass::lexicon::IsIdentifier("1a"));
}

} // namespace

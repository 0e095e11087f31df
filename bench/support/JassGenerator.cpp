// The JASS text generator: a small grammar walked with a seeded random source.
#include "JassGenerator.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// xorshift32: the same sequence on every platform and standard library.
class Random
{
public:
    // A zero state would stay zero through each shift and xor, so seed 0 is swapped for a fixed
    // nonzero one. Seeds 0 and 0x9E3779B9 therefore give the same text.
    explicit Random(std::uint32_t seed) : m_state(seed == 0 ? 0x9E3779B9u : seed) {}

    // Advances the state and returns all 32 bits of it. A nonzero state never becomes zero, so
    // results run from 1 to 2^32-1. From state 1 the shifts give 8193, 8193 and then 270369.
    std::uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // 0 .. n-1
    std::size_t below(std::size_t n) { return next() % n; }
    // Takes one draw even when the answer is certain. With 30, draws 0 to 29 pass and 30 to 99
    // fail; 0 never passes and 100 always does.
    bool chance(std::size_t percent) { return below(100) < percent; }
    // One draw for an index, and the result refers to the table's own element. N must not be zero,
    // since below() divides by it.
    template <class T, std::size_t N> const T& pick(const std::array<T, N>& items)
    {
        return items[below(N)];
    }

private:
    // Every choice depends on this one value, so a draw added, removed or moved changes all the
    // text that follows it.
    std::uint32_t m_state;
};

constexpr std::array<std::string_view, 10> kTypes = {"integer",  "real",   "boolean", "string",
                                                     "unit",     "player", "group",   "timer",
                                                     "location", "trigger"};
constexpr std::array<std::string_view, 12> kVerbs = {"Get",   "Set",   "Make", "Send",
                                                     "Count", "Find",  "Pick", "Train",
                                                     "Build", "Guard", "Wait", "Scout"};
constexpr std::array<std::string_view, 14> kNouns = {"Unit", "Hero",   "Gold", "Lumber",   "Tower",
                                                     "Wave", "Target", "Town", "Mine",     "Army",
                                                     "Camp", "Peon",   "Food", "Expansion"};
constexpr std::array<std::string_view, 6> kSuffixes = {"", "", "Level", "Count", "State", "Ex"};
constexpr std::array<std::string_view, 12> kWords = {"attack", "wave",    "gold",    "harvest",
                                                     "hero",   "retreat", "upgrade", "scout",
                                                     "expand", "defend",  "night",   "creep"};
// The single quotes are part of each entry, so callers append them as they are.
constexpr std::array<std::string_view, 12> kRawcodes = {"'hfoo'", "'hpea'", "'ogru'", "'hkni'",
                                                        "'uaco'", "'Hpal'", "'Obla'", "'ewsp'",
                                                        "'A000'", "'hbar'", "'ngol'", "'Rhme'"};
constexpr std::array<std::string_view, 6> kCompare = {"==", "!=", "<", ">", "<=", ">="};
constexpr std::array<std::string_view, 4> kArith = {"+", "-", "*", "/"};

// Appends to the caller's string, which must outlive the generator. Names and types are picked
// afresh at each use and none are remembered, so the text has the look of JASS without its
// declarations and uses being matched.
class Generator
{
public:
    Generator(std::string& out, std::uint32_t seed) : m_out(out), m_rng(seed) {}

    void header()
    {
        line("//===========================================================================");
        line("// Generated AI script: " + std::string(m_rng.pick(kWords)) + " strategy");
        line("//===========================================================================");
        line("");
    }

    void globals()
    {
        line("globals");
        // Gives 8 to 31 declarations.
        const std::size_t count = 8 + m_rng.below(24);
        for (std::size_t i = 0; i < count; ++i) {
            std::string text = "    ";
            switch (m_rng.below(5)) {
            case 0:
                text += "constant integer " + upperName() + " = " + integer();
                break;
            case 1:
                // The added s makes the array's name a plural, so a draw of gold becomes golds.
                text += "integer array " + lowerName() + "s";
                break;
            case 2:
                text += "real " + lowerName() + " = " + real();
                break;
            case 3:
                text += "string " + lowerName() + " = " + stringLiteral();
                break;
            default:
                text += "constant integer " + upperName() +
                        "_ID = " + std::string(m_rng.pick(kRawcodes));
                break;
            }
            if (m_rng.chance(15))
                text += " // " + std::string(m_rng.pick(kWords));
            line(text);
        }
        line("endglobals");
        line("");
    }

    // Writes one whole function: up to three parameters, up to four locals, then 3 to 12
    // statements at depth 1. Nested blocks can make it much longer than those counts suggest.
    void function()
    {
        if (m_rng.chance(60))
            line("// " + sentence());
        std::string signature = "function " + functionName() + " takes ";
        const std::size_t params = m_rng.below(4);
        if (params == 0)
            signature += "nothing";
        for (std::size_t i = 0; i < params; ++i) {
            if (i > 0)
                signature += ", ";
            signature += std::string(m_rng.pick(kTypes)) + " " + lowerName();
        }
        signature += " returns ";
        // The choice is kept because the signature and the closing return statement must agree on
        // it.
        const bool returns = m_rng.chance(50);
        signature += returns ? std::string(m_rng.pick(kTypes)) : "nothing";
        line(signature);

        const std::size_t locals = m_rng.below(5);
        for (std::size_t i = 0; i < locals; ++i) {
            std::string text = "    local " + std::string(m_rng.pick(kTypes)) + " " + lowerName();
            // Starting at depth 1 leaves room for two operands at most, against three for the
            // expressions in set statements.
            if (m_rng.chance(60))
                text += " = " + expression(1);
            line(text);
        }
        const std::size_t statements = 3 + m_rng.below(10);
        for (std::size_t i = 0; i < statements; ++i)
            statement(1);
        if (returns)
            line("    return " + expression(1));
        line("endfunction");
        line("");
    }

private:
    // The generator's only way into m_out. Ending lines here keeps CR LF uniform, and
    // GenerateJassLines relies on that LF to cut the script into lines.
    void line(std::string_view text)
    {
        m_out += text;
        m_out += "\r\n";
    }

    static std::string indent(int depth)
    {
        return std::string(static_cast<std::size_t>(depth) * 4, ' ');
    }

    // Writes one statement at the given depth. It recurses through ifBlock and loopBlock, which
    // call block, which calls back here one level deeper.
    void statement(int depth)
    {
        const std::string pad = indent(depth);
        // Kinds 0 to 5 are single lines and 6 to 9 open a block. From depth 3 only the first six
        // can be drawn, which ends the recursion: without that limit nesting could go on without
        // bound.
        const std::size_t kind = m_rng.below(depth < 3 ? 10 : 6);
        switch (kind) {
        case 0:
        case 1:
            line(pad + "set " + lowerName() + " = " + expression(0));
            break;
        case 2:
        case 3:
            line(pad + "call " + call());
            break;
        case 4:
            // A comment counts as a statement here, so a block can consist of comments alone.
            line(pad + "// " + sentence());
            break;
        case 5:
            line(pad + "set " + lowerName() + "[" + integer() + "] = " + expression(0));
            break;
        case 6:
        case 7:
            ifBlock(depth);
            break;
        default:
            loopBlock(depth);
            break;
        }
    }

    // One to four statements, so a block is never empty.
    void block(int depth)
    {
        const std::size_t count = 1 + m_rng.below(4);
        for (std::size_t i = 0; i < count; ++i)
            statement(depth);
    }

    // Writes at most one elseif and one else, in that order. The branches go one level deeper,
    // while the keywords share the indent of the opening if.
    void ifBlock(int depth)
    {
        const std::string pad = indent(depth);
        line(pad + "if " + condition() + " then");
        block(depth + 1);
        if (m_rng.chance(30)) {
            line(pad + "elseif " + condition() + " then");
            block(depth + 1);
        }
        if (m_rng.chance(40)) {
            line(pad + "else");
            block(depth + 1);
        }
        line(pad + "endif");
    }

    void loopBlock(int depth)
    {
        const std::string pad = indent(depth);
        line(pad + "loop");
        // The exit test comes first in each loop, indented like the body that follows.
        line(indent(depth + 1) + "exitwhen " + condition());
        block(depth + 1);
        line(pad + "endloop");
    }

    std::string condition()
    {
        std::string text = operand() + " " + std::string(m_rng.pick(kCompare)) + " " + operand();
        // The inner draw for the joining word happens only when the outer one passes, so the
        // number of draws varies with the path taken.
        if (m_rng.chance(25))
            text += (m_rng.chance(50) ? " and " : " or ") + call();
        // The brackets enclose the whole text, including a joined call, so that not applies to all
        // of it, as in not (gold < 5 and FindHero()).
        if (m_rng.chance(10))
            text = "not (" + text + ")";
        return text;
    }

    // A chain of operands with no brackets. Depth limits its length: from 0 it can reach depths 1
    // and 2, giving three operands, and from 1 it gives two.
    std::string expression(int depth)
    {
        std::string text = operand();
        if (depth < 2 && m_rng.chance(40))
            text += " " + std::string(m_rng.pick(kArith)) + " " + expression(depth + 1);
        return text;
    }

    std::string operand()
    {
        // Integers and names have two chances in nine each, the other kinds one each.
        switch (m_rng.below(9)) {
        case 0:
        case 1:
            return integer();
        case 2:
            return real();
        case 3:
            return std::string(m_rng.pick(kRawcodes));
        case 4:
            return stringLiteral();
        case 5:
            return call();
        case 6:
            // Half of these are true, a quarter false and a quarter null.
            return m_rng.chance(50) ? "true" : (m_rng.chance(50) ? "false" : "null");
        default:
            return lowerName();
        }
    }

    // Takes up to three arguments, each a name or an integer. Drawing them from operand() instead
    // would let calls nest without a limit.
    std::string call()
    {
        std::string text = functionName() + "(";
        const std::size_t args = m_rng.below(4);
        for (std::size_t i = 0; i < args; ++i) {
            if (i > 0)
                text += ", ";
            text += m_rng.chance(70) ? lowerName() : integer();
        }
        return text + ")";
    }

    // Serves both declarations and calls, and nothing ties a call to a function that was declared.
    std::string functionName()
    {
        return std::string(m_rng.pick(kVerbs)) + std::string(m_rng.pick(kNouns)) +
               std::string(m_rng.pick(kSuffixes));
    }

    // Half the names get a second word and a fifth get a digit, so results range from gold to
    // night_creep7.
    std::string lowerName()
    {
        std::string name(m_rng.pick(kWords));
        if (m_rng.chance(50))
            name += "_" + std::string(m_rng.pick(kWords));
        if (m_rng.chance(20))
            name += std::to_string(m_rng.below(10));
        return name;
    }

    // Shifts just the letters a to z, so digits and underscores stay: wave_gold7 becomes
    // WAVE_GOLD7. No locale is involved.
    std::string upperName()
    {
        std::string name = lowerName();
        for (auto& c : name)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 0x20);
        return name;
    }

    // The range is drawn first and the value second: 70 percent fall below 100, the rest below
    // 100000.
    std::string integer() { return std::to_string(m_rng.below(m_rng.chance(70) ? 100 : 100000)); }

    std::string real()
    {
        // The fraction isn't padded, so draws of 12 and 5 give 12.5, not 12.05.
        return std::to_string(m_rng.below(1000)) + "." + std::to_string(m_rng.below(100));
    }

    // Needs no escapes, since a sentence holds only words from kWords and single blanks.
    std::string stringLiteral() { return "\"" + sentence() + "\""; }

    std::string sentence()
    {
        std::string text(m_rng.pick(kWords));
        // With the first word already placed, a sentence has two to seven words.
        const std::size_t words = 1 + m_rng.below(6);
        for (std::size_t i = 0; i < words; ++i)
            text += " " + std::string(m_rng.pick(kWords));
        return text;
    }

    std::string& m_out;
    Random m_rng;
};

} // namespace

std::string GenerateJassScript(std::size_t approxBytes, std::uint32_t seed)
{
    std::string out;
    // The slack is for the function that crosses the limit; a longer one just makes the string
    // grow.
    out.reserve(approxBytes + 4096);
    Generator gen(out, seed);
    gen.header();
    gen.globals();
    // The size is checked between functions, so none is cut short. The header and globals are
    // written even when approxBytes is 0.
    while (out.size() < approxBytes)
        gen.function();
    return out;
}

std::string GenerateJassLines(int lines, std::uint32_t seed)
{
    // Generated lines average well under 48 bytes, so this size rarely needs repeating.
    const std::size_t bytes =
        std::max(std::size_t{1} << 16, static_cast<std::size_t>(lines) * std::size_t{48});
    const std::string script = GenerateJassScript(bytes, seed);
    std::string out;
    int count = 0;
    // Each pass copies from the start of the script again. The script always has its header, so
    // every pass adds lines and the loop ends.
    while (count < lines) {
        for (std::size_t pos = 0; count < lines && pos < script.size(); ++count) {
            // Every line ends in LF, so the search always succeeds. Copying through end keeps the
            // CR LF pair.
            const std::size_t end = script.find('\n', pos);
            out.append(script, pos, end - pos + 1);
            pos = end + 1;
        }
    }
    return out;
}

// The map-shaped text generator: statements picked by a seeded random source.
#include "MapScriptGenerator.h"

#include <array>
#include <string_view>

namespace {

class Random
{
public:
    // Zero is replaced because the shifts and xors would never leave it.
    explicit Random(std::uint32_t seed) : m_state(seed == 0 ? 0x9E3779B9u : seed) {}
    // Advances the state, then reduces it to 0 .. n-1; n must not be zero.
    std::size_t below(std::size_t n)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state % n;
    }
    template <class T, std::size_t N> const T& pick(const std::array<T, N>& items)
    {
        return items[below(N)];
    }

private:
    std::uint32_t m_state;
};

constexpr std::array<std::string_view, 12> kNames = {"u",   "i",   "p",  "t",  "x",   "y",
                                                     "l_u", "l_i", "ga", "gb", "udg", "b"};
constexpr std::array<std::string_view, 12> kNatives = {
    "GetUnitX",        "SetUnitX",       "GetTriggerUnit", "IssueOrder",   "CreateUnit", "KillUnit",
    "GetOwningPlayer", "UnitAddAbility", "GroupAddUnit",   "SetUnitState", "I2R",        "R2I"};
constexpr std::array<std::string_view, 6> kRawcodes = {"'hfoo'", "'A000'", "'Hpal'",
                                                       "'ewsp'", "'n001'", "'I00B'"};
constexpr std::array<std::string_view, 3> kArith = {"+", "-", "*"};
constexpr std::array<std::string_view, 3> kCompare = {"==", "!=", "<="};
constexpr std::array<std::string_view, 4> kBlockEnds = {"endif", "else", "endloop", "loop"};

// Appends statements straight to the caller's string, which must outlive the writer. Each
// statement is drawn independently of those before it.
class Writer
{
public:
    Writer(std::string& out, std::uint32_t seed) : m_out(out), m_rng(seed) {}

    void statement()
    {
        // The indent is a coin toss between two widths and doesn't follow the block structure.
        m_out += m_rng.below(2) == 0 ? "        " : "    ";
        // Calls take three of the ten values: 1 and 2 here, and 9 through the default.
        switch (m_rng.below(10)) {
        case 0:
            // Two expressions joined by an operator make four operands, as in set i=u+p*3-x.
            add("set ", name(), "=");
            expression();
            add(m_rng.pick(kArith));
            expression();
            break;
        case 1:
        case 2:
            add("call ", m_rng.pick(kNatives), "(");
            expression();
            add(",");
            operand();
            add(",");
            expression();
            add(")");
            break;
        case 3:
            add("if(");
            expression();
            add(m_rng.pick(kCompare));
            operand();
            add(")then");
            break;
        case 4:
            // No partner is tracked for these words, so blocks don't balance. The text suits work
            // on lines and tokens, not on structure.
            add(m_rng.pick(kBlockEnds));
            break;
        case 5:
            add("set ", name(), "[");
            operand();
            add("]=", m_rng.pick(kNatives), "(");
            expression();
            add(")");
            break;
        case 6:
            add("local integer ", name(), "=");
            expression();
            break;
        case 7:
            add("exitwhen ", name(), ">");
            expression();
            break;
        case 8:
            add("return ");
            expression();
            break;
        default:
            add("call ", m_rng.pick(kNatives), "(", name(), ",");
            add(m_rng.pick(kRawcodes), ",");
            expression();
            add(")");
            break;
        }
        m_out += '\r';
    }

private:
    // The comma fold appends the parts from left to right, with no joined temporary string.
    template <class... Parts> void add(const Parts&... parts) { (m_out.append(parts), ...); }
    std::string_view name() { return m_rng.pick(kNames); }
    void operand()
    {
        // Of twenty values, ten give a plain name, five an array element, three a number below 100
        // and two a rawcode.
        const std::size_t kind = m_rng.below(20);
        if (kind < 10)
            add(name());
        else if (kind < 15)
            add(name(), "[", name(), "]");
        else if (kind < 18)
            add(std::to_string(m_rng.below(100)));
        else
            add(m_rng.pick(kRawcodes));
    }
    // Always exactly two operands, with no recursion, which keeps lines short.
    void expression()
    {
        operand();
        add(m_rng.pick(kArith));
        operand();
    }

    std::string& m_out;
    Random m_rng;
};

} // namespace

std::string GenerateMapShapedScript(std::size_t approxBytes, std::uint32_t seed)
{
    std::string out;
    // The longest possible line is well under 256 bytes, so the line that crosses the limit still
    // fits without a reallocation.
    out.reserve(approxBytes + 256);
    Writer writer(out, seed);
    // Checked between statements, so the last line is whole; a size of 0 gives an empty string.
    while (out.size() < approxBytes)
        writer.statement();
    return out;
}

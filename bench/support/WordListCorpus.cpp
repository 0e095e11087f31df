// Builds API-like names from verbs and nouns with a small fixed-seed generator.
#include "WordListCorpus.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace bench {

namespace {

// Each entry is put together from five draws on one seeded generator, which index these tables,
// plus the loop index. Reordering or resizing a table therefore changes the output for a given
// seed. The declared sizes must match the initialisers, since a spare slot would be an empty view
// that can be drawn.
constexpr std::array<std::string_view, 12> kKinds = {"nothing", "integer", "real",     "boolean",
                                                     "string",  "unit",    "player",   "item",
                                                     "timer",   "group",   "location", "effect"};
constexpr std::array<std::string_view, 16> kVerbs = {
    "Get",  "Set",   "Create", "Remove", "Is",    "Add",    "Enable",  "Disable",
    "Show", "Issue", "Pause",  "Start",  "Count", "Change", "Trigger", "Save"};
constexpr std::array<std::string_view, 20> kNouns = {
    "Unit",   "Player",   "Item",   "Timer", "Group",  "Hero",       "Ability",
    "Region", "Quest",    "Camera", "Sound", "Effect", "Force",      "Widget",
    "Rect",   "Location", "State",  "Order", "Dialog", "Leaderboard"};
constexpr std::array<std::string_view, 6> kParams = {"()",
                                                     "(unit whichUnit)",
                                                     "(player whichPlayer, integer value)",
                                                     "(real x, real y)",
                                                     "(integer id, boolean flag)",
                                                     "(string name)"};

class Lcg
{
public:
    explicit Lcg(unsigned seed) : m_state(seed) {}
    std::size_t next(std::size_t bound)
    {
        // Unsigned arithmetic wraps modulo 2^64, which serves as the generator's modulus.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat quickly (the lowest just alternates), so the top
        // 31 are used. bound must not be zero; a bound of 16 gives 0 to 15.
        return static_cast<std::size_t>(m_state >> 33) % bound;
    }

private:
    std::uint64_t m_state;
};

} // namespace

std::vector<std::string> MakeWordListItems(int count, unsigned seed)
{
    Lcg random(seed);
    std::vector<std::string> items;
    // count must not be negative: the cast would make it huge and reserve would throw.
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Separate statements fix the order of the draws, so a smaller count yields a prefix of a
        // larger one.
        std::string entry(kKinds[random.next(kKinds.size())]);
        entry += '\t';
        entry += kVerbs[random.next(kVerbs.size())];
        entry += kNouns[random.next(kNouns.size())];
        // Drawn independently, so a noun may repeat, as in "GetUnitUnit7".
        entry += kNouns[random.next(kNouns.size())];
        // The index keeps names unique, as no word ends in a digit.
        entry += std::to_string(i);
        entry += '\t';
        entry += kParams[random.next(kParams.size())];
        items.push_back(std::move(entry));
    }
    return items;
}

} // namespace bench

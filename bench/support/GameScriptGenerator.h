// Generates the three scripts a map is checked with, shaped like the game's own: an API script
// of natives and constants (common.j), one of helper functions (Blizzard.j), and a map script as
// the world editor writes it (short indented lines, a lone CR after each, a few strings holding
// an LF). All three check clean in that order. Deterministic for a given size.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Types, constant converters, a globals block of constants and natives, with comment lines and
// blank lines between groups; CR LF after every line.
std::string GenerateCommonScript(std::size_t approxBytes);

// A globals block and functions that call the natives above; CR LF after every line.
std::string GenerateBlizzardScript(std::size_t approxBytes);

// A globals block of udg_ and gg_ variables, unit creation, trigger conditions, actions and
// their registrations, calling both scripts above. About 30 bytes a line, every line ended by a
// lone CR, and no comments (in such a text a comment runs on to the next LF); one string in
// about every 120 KB spans an LF.
std::string GenerateSampleShapedMap(std::size_t approxBytes);

// The sizes of the game's API scripts that a map is checked with.
inline constexpr std::size_t kCommonScriptBytes = 400u << 10;
inline constexpr std::size_t kBlizzardScriptBytes = 480u << 10;

} // namespace bench

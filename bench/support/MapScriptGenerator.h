// Generates text shaped like a map script as map tools write it: dense statements with few
// blanks, short lines, a lone CR after every line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// About approxBytes bytes (the last line is finished) of JASS-like statements averaging about 31
// bytes per line and 2.5 bytes per highlighter token, every line ended by a lone CR.
std::string GenerateMapShapedScript(std::size_t approxBytes, std::uint32_t seed);

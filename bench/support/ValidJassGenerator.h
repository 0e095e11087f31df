// Generates valid JASS for the language benchmarks: an API script and a map script that uses it,
// both of which check clean. Deterministic for a given size.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Types under handle, natives, a globals block of constants and a few functions.
std::string GenerateValidApiScript(std::size_t approxBytes);

// A globals block (with `gCounter`, used once in every function), then functions with locals,
// calls of API natives and of earlier functions, ifs, loops, arrays, strings and rawcodes. Stops
// after the function that passes approxBytes, and writes at least 10,000 functions.
std::string GenerateValidMapScript(std::size_t approxBytes);

// The number of functions GenerateValidMapScript writes for a size.
std::size_t ValidMapFunctionCount(const std::string& script);

} // namespace bench

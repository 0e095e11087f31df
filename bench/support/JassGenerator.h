// Generates JASS-like script text for benchmarks: deterministic for a given size and seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A script of about approxBytes bytes (a little more: the last function is finished): a globals
// block, then functions with locals, calls, if/elseif/else and loop/exitwhen blocks, comments,
// strings, rawcodes and numbers, with CR LF after every line.
std::string GenerateJassScript(std::size_t approxBytes, std::uint32_t seed);

// The first `lines` lines of a generated script, the script repeated when it is shorter; CR LF
// after every line.
std::string GenerateJassLines(int lines, std::uint32_t seed);

// The physical references for loading a text: counting its lines with memchr, in memory or right
// after reading the file into a fresh buffer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The line breaks of `bytes`: line feeds, or carriage returns where there is no line feed.
std::size_t CountLinesWithMemchr(std::string_view bytes);

// Reads the file into a new buffer, as a load must, and counts its lines.
std::size_t ReadAndCountLines(const std::string& path);

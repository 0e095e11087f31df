// Runs one of our programs as a user would, and catches what it prints and the status it ends
// with.
#pragma once

#include <string>
#include <vector>

namespace testfiles {

struct ProgramResult
{
    int exitCode = -1; // -1: the program could not start, or did not end by itself
    std::string out;   // what it printed, each line ended by LF as on Linux
    std::string err;
    std::string rawOut; // standard output byte for byte: on Windows each line ends in CR LF
};

// Runs `program` (a path) with `args` in `folder` (empty: this process's working folder), with
// standard output and error caught in files. Names and arguments are UTF-8.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& folder = {});

// The text with each CR LF made an LF: what a Windows program prints, as a Linux one prints it.
std::string WithLineFeeds(const std::string& text);

} // namespace testfiles

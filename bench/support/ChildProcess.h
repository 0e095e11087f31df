// Memory figures need a process of their own: one that does only the measured step.
#pragma once

#include <array>
#include <string>
#include <vector>

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1.
long StatusKiB(const char* field);

// Runs this program again with `args`, and reads the figures (at least `fields`, at most four)
// that it prints on one line.
std::array<double, 4> RunSelf(std::vector<std::string> args, int fields);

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

// What running another program cost: its exit status, wall time and peak resident memory.
struct ProgramRun
{
    int exitStatus = -1; // -1 when it did not exit normally
    double wallMs = 0;
    long peakKiB = -1; // when watched
};

// Runs `program` with `args`, its output thrown away, and waits for it. With `watchMemory` its
// peak resident memory is read while it runs (the system's own figure for a child counts what
// the parent held when the child started), which costs it a little time.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      bool watchMemory = false);

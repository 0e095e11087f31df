// Shared pieces of the robustness tests: a random source, a fake clipboard and scratch folders.
#pragma once

#include "FakeClipboard.h"
#include "LineBreakRules.h"
#include "SynEditPlatform.h"
#include "TestFiles.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace robustness {

// Bytes made readable for a failure message: printable ASCII as it is, the rest as \xNN, cut
// after `limit` bytes.
std::string Escaped(std::string_view bytes, std::size_t limit = 200);

// --- A deterministic random source: the same seed gives the same run on every platform. ---
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    // A number in [0, n); n > 0.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // A number in [lo, hi].
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t m_state;
};

using testfakes::FakeClipboard;

// --- Files ---

using testfiles::ReadBytes;
using testfiles::TempDir;
using testfiles::WriteBytes;

// The message of the error `call` throws, or "no error".
std::string ErrorOf(const std::function<void()>& call);

} // namespace robustness

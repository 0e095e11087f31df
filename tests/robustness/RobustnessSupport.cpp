// Shared pieces of the robustness tests.
#include "RobustnessSupport.h"

#include "SynEditError.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

namespace robustness {

std::string Escaped(std::string_view bytes, std::size_t limit)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        // Without the cast a byte of 0x80 or more could be negative and would widen to a longer
        // hex number than two digits.
        const auto c = static_cast<unsigned char>(bytes[i]);
        // A backslash is written as \x5C, so each \x in the result marks an escaped byte.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        }
    }
    // The limit counts input bytes, so the escaped text can be up to four times as long; the note
    // gives the full input size.
    if (bytes.size() > limit)
        out += "...(" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

std::uint64_t Random::next()
{
    // splitmix64: small, fast and the same everywhere.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// An exception of another type passes through to the caller.
std::string ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const syn::ESynError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace robustness

// Formatting of the system's messages.
#include "SynEditError.h"

namespace syn {

std::string FormatMessage(std::string_view pattern, std::string_view arg)
{
    std::string out(pattern);
    // Only the first "%s" is filled, so one inside arg stays as text; a pattern without it comes
    // back unchanged.
    if (const auto at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, arg);
    return out;
}

std::string ErrorBoxText(std::string_view message)
{
    std::string out(message);
    // Compared unsigned, so a closing UTF-8 byte (0x80 and up) also gains the period; "Failed!"
    // stays, as '!' sorts below '.'.
    if (!out.empty() && static_cast<unsigned char>(out.back()) > static_cast<unsigned char>('.'))
        out += '.';
    return out;
}

} // namespace syn

// The one error type of the core: it carries the message the user sees in the error box.
#pragma once

#include <stdexcept>
#include <string>

namespace syn {

class ESynError : public std::runtime_error
{
public:
    explicit ESynError(const std::string& message) : std::runtime_error(message) {}
};

// Fills the single %s of a system message.
std::string FormatMessage(std::string_view pattern, std::string_view arg);

// The error box's text: a full stop is added when the message is not empty and its last
// character's code is greater than that of ".".
std::string ErrorBoxText(std::string_view message);

} // namespace syn

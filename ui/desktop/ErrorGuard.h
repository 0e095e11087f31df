// The one guard at every entry from Qt: an error that escapes is shown in the error box and the
// entry ends there, so no exception unwinds through Qt.
#pragma once

#include "MessageBoxes.h"

#include <string>
#include <utility>

namespace ui {

// Inside a catch block: the message of the error being handled.
std::string CurrentErrorMessage();
// Inside a catch block: shows the error's message by the full-stop rule.
void ReportCurrentError(IErrorBox& box) noexcept;

template <class Entry> void Guard(IErrorBox& box, Entry&& entry) noexcept
{
    try {
        std::forward<Entry>(entry)();
    } catch (...) {
        ReportCurrentError(box);
    }
}

} // namespace ui

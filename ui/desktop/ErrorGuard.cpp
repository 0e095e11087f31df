// What the error box says for each kind of error.
#include "ErrorGuard.h"

#include "SynEditError.h"
#include "UiStrings.h"

#include <exception>
#include <new>

namespace ui {

std::string CurrentErrorMessage()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return strings::kOutOfMemory;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return strings::kUnknownError;
    }
}

void ReportCurrentError(IErrorBox& box) noexcept
{
    try {
        box.ShowError(syn::ErrorBoxText(CurrentErrorMessage()));
    } catch (...) {
        // Showing the box failed too: there is nobody left to tell, and Qt must not see it.
    }
}

} // namespace ui

// The editor's clipboard on the desktop's clipboard: plain text and the editor's private format.
#pragma once

#include "SynEditPlatform.h"

#include <QString>

#include <string_view>

namespace ui {

// The private format's MIME type. Qt on Windows registers the clipboard format named after the
// value, so other editors of the same kind see it there; the same type serves on every platform.
inline constexpr const char* kSynEditMimeType =
    "application/x-qt-windows-mime;value=\"SynEdit Control Block Type\"";

// Other programs get the plain text with the platform's line break (LF on Linux); the private
// format keeps the editor's CR LF. Pasted plain text may break its lines with CR LF, LF or CR.
class QtClipboard final : public syn::IClipboard
{
public:
    bool SetText(const std::string& plainText, const std::string& privateData,
                 const syn::TTextCodec& codec) override;
    bool GetText(std::optional<std::string>& plainText, std::optional<std::string>& privateData,
                 const syn::TTextCodec& codec, int& unencodable) override;
};

} // namespace ui

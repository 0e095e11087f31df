// The editor's clipboard seam in memory, for the core's tests and fuzz targets: it keeps both
// formats as written, counts writes, and can be told to fail either way. Text that another
// program left (desktopText, UTF-8) is handed out encoded for the document, as the desktop's
// clipboard does.
#pragma once

#include "SynEditPlatform.h"

#include <optional>
#include <string>

namespace testfakes {

class FakeClipboard final : public syn::IClipboard
{
public:
    bool SetText(const std::string& plainText, const std::string& privateData,
                 const syn::TTextCodec&) override
    {
        ++writes;
        if (failWrite)
            return false;
        plain = plainText;
        block = privateData;
        return true;
    }
    bool GetText(std::optional<std::string>& plainText, std::optional<std::string>& privateData,
                 const syn::TTextCodec& codec, int& unencodable) override
    {
        if (failRead)
            return false;
        unencodable = 0;
        plainText = plain;
        privateData = block;
        if (desktopText) {
            const syn::TTextCodec utf8(syn::TTextEncoding::Utf8);
            std::string bytes;
            for (std::size_t pos = 0; pos < desktopText->size();) {
                const syn::TDecodedChar ch = utf8.Decode(*desktopText, pos);
                if (!codec.Encode(ch.CodePoint, bytes))
                    ++unencodable;
                pos += static_cast<std::size_t>(ch.Length);
            }
            plainText = bytes + '\0';
        }
        return true;
    }

    std::optional<std::string> plain;
    std::optional<std::string> block;
    std::optional<std::string> desktopText;
    bool failWrite = false;
    bool failRead = false;
    int writes = 0;
};

} // namespace testfakes

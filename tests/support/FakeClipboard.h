// The editor's clipboard seam in memory, for the core's tests and fuzz targets: it keeps both
// formats as written, counts writes, and can be told to fail either way.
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
                 const syn::TTextCodec&) override
    {
        if (failRead)
            return false;
        plainText = plain;
        privateData = block;
        return true;
    }

    std::optional<std::string> plain;
    std::optional<std::string> block;
    bool failWrite = false;
    bool failRead = false;
    int writes = 0;
};

} // namespace testfakes

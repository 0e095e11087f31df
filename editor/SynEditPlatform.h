// Seams for what the desktop provides to the editor core: clipboard and beep.
#pragma once

#include "TextCodec.h"

#include <optional>
#include <string>

namespace syn {

// The private clipboard format: one byte of selection mode, the text, a NUL.
inline constexpr const char* kSynEditClipboardFormat = "SynEdit Control Block Type";

class IClipboard
{
public:
    virtual ~IClipboard() = default;
    // Writes both formats at once; false when the clipboard could not be written. The plain
    // text's bytes read as characters through the codec; the private data is kept as it is.
    virtual bool SetText(const std::string& plainText, const std::string& privateData,
                         const TTextCodec& codec) = 0;
    // Whether the clipboard could be read; absent formats are left empty. Plain text comes as
    // bytes of the codec's encoding.
    virtual bool GetText(std::optional<std::string>& plainText,
                         std::optional<std::string>& privateData, const TTextCodec& codec) = 0;
};

class IBeep
{
public:
    virtual ~IBeep() = default;
    // The information beep (MB_ICONINFORMATION).
    virtual void MessageBeep(unsigned type) = 0;
};

inline constexpr unsigned MB_ICONINFORMATION = 64;

} // namespace syn

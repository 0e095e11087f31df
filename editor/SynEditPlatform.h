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
    // text's bytes read as characters through the codec, and other programs get its CR LF as
    // the platform's line break; the private data is kept as it is.
    virtual bool SetText(const std::string& plainText, const std::string& privateData,
                         const TTextCodec& codec) = 0;
    // Whether the clipboard could be read; absent formats are left empty. Plain text comes as
    // bytes of the codec's encoding, without the characters the encoding cannot hold: their
    // number is in `unencodable`. Private data whose bytes do not read in the codec's encoding as
    // the plain text says (it came from a document in another encoding) comes with its mode and
    // the plain text's bytes.
    virtual bool GetText(std::optional<std::string>& plainText,
                         std::optional<std::string>& privateData, const TTextCodec& codec,
                         int& unencodable) = 0;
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

// Script bytes as desktop text and back, through a document's codec: the one place where the
// codec's characters become a QString.
#pragma once

#include "TextCodec.h"

#include <QString>

#include <string>
#include <string_view>

namespace ui {

// A byte that is no character of the encoding becomes U+FFFD, the replacement character.
QString ToQString(const syn::TTextCodec& codec, std::string_view bytes);

// What to do with a character the encoding cannot hold.
enum class Unencodable
{
    Question, // write "?" in its place
    Skip,     // leave it out
};

struct EncodedText
{
    std::string Bytes;
    int Unencodable = 0; // how many characters the encoding could not hold
};

EncodedText FromQString(const syn::TTextCodec& codec, const QString& text, Unencodable policy);

} // namespace ui

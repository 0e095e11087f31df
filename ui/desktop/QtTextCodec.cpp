// Decoding character by character through the codec, encoding code point by code point.
#include "QtTextCodec.h"

#include <QList>

namespace ui {

// Turns a document's bytes into desktop text and back, one character at a time through the codec.
// Decoding moves on by the length the codec reports for each character; encoding walks whole code
// points, so a surrogate pair counts as one character.
QString ToQString(const syn::TTextCodec& codec, std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t pos = 0; pos < bytes.size();) {
        const syn::TDecodedChar ch = codec.Decode(bytes, pos);
        const char32_t cp = ch.Valid ? ch.CodePoint : U'\uFFFD';
        // A QChar holds one UTF-16 unit: U+20AC fits in one, while U+1F600 needs the pair D83D,
        // DE00.
        if (QChar::requiresSurrogates(cp)) {
            text.append(QChar(QChar::highSurrogate(cp)));
            text.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            text.append(QChar(static_cast<char16_t>(cp)));
        }
        pos += static_cast<std::size_t>(ch.Length);
    }
    return text;
}

EncodedText FromQString(const syn::TTextCodec& codec, const QString& text, Unencodable policy)
{
    EncodedText out;
    out.Bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t cp : text.toUcs4()) {
        if (codec.Encode(cp, out.Bytes))
            continue;
        // Counted under both policies, so the caller learns of a loss even when Skip leaves no
        // trace.
        ++out.Unencodable;
        if (policy == Unencodable::Question)
            out.Bytes.push_back('?');
    }
    return out;
}

} // namespace ui

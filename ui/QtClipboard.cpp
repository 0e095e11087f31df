// Clipboard transfer through QClipboard.
#include "QtClipboard.h"

#include "CodePage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ui {

// Moves text between the editor's single-byte code page and the desktop clipboard. SetText offers
// one copy in two forms, Unicode text for other programs and the private data as raw bytes, and
// GetText reads back whichever forms it finds. The text form passes through DecodeBytes and
// EncodeText, which can lose characters; the private form skips both.
QString DecodeBytes(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes)
        text.append(QChar(
            static_cast<char16_t>(syn::codepage::ToUnicode(static_cast<unsigned char>(byte)))));
    return text;
}

// Walks code points rather than QChars, so a character stored as a surrogate pair gives one byte
// or one '?', not two.
std::string EncodeText(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t codePoint : text.toUcs4()) {
        const int byte = syn::codepage::FromUnicode(codePoint);
        bytes.push_back(byte >= 0 ? static_cast<char>(byte) : '?');
    }
    return bytes;
}

bool QtClipboard::SetText(const std::string& plainText, const std::string& privateData)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    // The plain text comes NUL-terminated, as the system clipboard's text format is stored;
    // other programs get the text up to that NUL, not the terminator as a character.
    const std::string_view text(plainText.c_str());
    // Both forms travel in one object because setMimeData replaces the whole clipboard content: a
    // second call would drop the first form.
    auto data = std::make_unique<QMimeData>();
    data->setText(DecodeBytes(text));
    data->setData(QString::fromLatin1(kSynEditMimeType),
                  QByteArray(privateData.data(), static_cast<qsizetype>(privateData.size())));
    clipboard->setMimeData(data.release()); // the clipboard owns it now
    return true;
}

// False means there is no clipboard; an empty one gives true with both outputs reset. Private data
// of zero length still sets its output, to an empty string.
bool QtClipboard::GetText(std::optional<std::string>& plainText,
                          std::optional<std::string>& privateData)
{
    plainText.reset();
    privateData.reset();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QMimeData* data = clipboard->mimeData();
    if (!data)
        return true;
    const QString privateType = QString::fromLatin1(kSynEditMimeType);
    if (data->hasFormat(privateType)) {
        const QByteArray bytes = data->data(privateType);
        privateData.emplace(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    if (data->hasText())
        plainText = EncodeText(data->text());
    return true;
}

} // namespace ui

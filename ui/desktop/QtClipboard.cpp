// Clipboard transfer through QClipboard.
#include "QtClipboard.h"

#include "QtTextCodec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ui {

namespace {

// The line break other programs expect in plain text: CR LF on Windows, LF elsewhere. The
// editor's own text joins lines with CR LF, and the private format keeps it so.
QString withPlatformLineBreaks(QString text)
{
#ifndef Q_OS_WIN
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return text;
}

} // namespace

bool QtClipboard::SetText(const std::string& plainText, const std::string& privateData,
                          const syn::TTextCodec& codec)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    // The plain text comes NUL-terminated, as the system clipboard's text format is stored;
    // other programs get the text up to that NUL, not the terminator as a character.
    const std::string_view text(plainText.c_str());
    auto data = std::make_unique<QMimeData>();
    data->setText(withPlatformLineBreaks(ToQString(codec, text)));
    data->setData(QString::fromLatin1(kSynEditMimeType),
                  QByteArray(privateData.data(), static_cast<qsizetype>(privateData.size())));
    clipboard->setMimeData(data.release()); // the clipboard owns it now
    return true;
}

bool QtClipboard::GetText(std::optional<std::string>& plainText,
                          std::optional<std::string>& privateData, const syn::TTextCodec& codec,
                          int& unencodable)
{
    plainText.reset();
    privateData.reset();
    unencodable = 0;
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
    if (!data->hasText())
        return true;
    const QString text = data->text();
    EncodedText encoded = FromQString(codec, text, Unencodable::Skip);
    // The block's bytes serve when they read in this document's encoding as the text other
    // programs see, so NULs and bytes that are no character survive a paste within the same
    // encoding; a block from a document in another encoding keeps only its mode. Plain text
    // from other programs may break its lines in any way; the paste takes each.
    if (privateData && !privateData->empty() &&
        withPlatformLineBreaks(ToQString(codec, std::string_view(privateData->c_str() + 1))) !=
            text) {
        privateData->resize(1);
        *privateData += encoded.Bytes;
        *privateData += '\0';
    }
    unencodable = encoded.Unencodable;
    plainText = std::move(encoded.Bytes);
    return true;
}

} // namespace ui

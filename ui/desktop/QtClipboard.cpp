// Clipboard transfer through QClipboard.
#include "QtClipboard.h"

#include "QtTextCodec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ui {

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
    data->setText(ToQString(codec, text));
    data->setData(QString::fromLatin1(kSynEditMimeType),
                  QByteArray(privateData.data(), static_cast<qsizetype>(privateData.size())));
    clipboard->setMimeData(data.release()); // the clipboard owns it now
    return true;
}

bool QtClipboard::GetText(std::optional<std::string>& plainText,
                          std::optional<std::string>& privateData, const syn::TTextCodec& codec)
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
        plainText = FromQString(codec, data->text(), Unencodable::Question).Bytes;
    return true;
}

} // namespace ui

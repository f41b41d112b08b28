#include "platform/desktop/live/LivePasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <array>
#include <memory>
#include <utility>

namespace quillmere::desktop {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 6> mimeTypes = {{
    {pasteboardType::string, "text/plain"},
    {pasteboardType::rtf, "text/rtf"},
    {pasteboardType::html, "text/html"},
    {pasteboardType::png, "image/png"},
    {pasteboardType::tiff, "image/tiff"},
    {pasteboardType::fileURL, "text/uri-list"},
}};

} // namespace

LivePasteboard::LivePasteboard()
{
    // Another client taking the clipboard is a change like our own writes.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ++changeCount_; });
}

std::string LivePasteboard::mimeTypeFor(const std::string& type)
{
    for (const auto& [name, mime] : mimeTypes)
        if (type == name)
            return mime;
    if (type == pasteboardType::url)
        return "text/uri-list";
    return type;
}

std::string LivePasteboard::typeForMimeType(const std::string& mimeType)
{
    for (const auto& [name, mime] : mimeTypes)
        if (mimeType == mime)
            return name;
    if (mimeType == "text/plain;charset=utf-8")
        return pasteboardType::string;
    return mimeType;
}

long LivePasteboard::clearContents()
{
    QGuiApplication::clipboard()->clear();
    return ++changeCount_;
}

bool LivePasteboard::writeItems(const std::vector<PasteboardItem>& items)
{
    if (items.empty())
        return false;
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const PasteboardItem& item : items) {
        for (const std::string& type : item.types()) {
            const QByteArray bytes = *item.data(type);
            if (type == pasteboardType::fileURL || type == pasteboardType::url) {
                urls.append(QUrl(QString::fromUtf8(bytes)));
            } else if (type == pasteboardType::string) {
                if (!mime->hasText())
                    mime->setText(QString::fromUtf8(bytes));
            } else if (!mime->hasFormat(QString::fromStdString(mimeTypeFor(type)))) {
                mime->setData(QString::fromStdString(mimeTypeFor(type)), bytes);
            }
        }
    }
    if (!urls.isEmpty())
        mime->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(mime.release());
    return true;
}

std::vector<PasteboardItem> LivePasteboard::items() const
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || mime->formats().isEmpty())
        return {};
    PasteboardItem first;
    std::vector<PasteboardItem> rest;
    for (const QString& format : mime->formats()) {
        if (format == QLatin1String("text/uri-list")) {
            const QList<QUrl> urls = mime->urls();
            for (qsizetype i = 0; i < urls.size(); ++i) {
                const std::string type = urls[i].isLocalFile() ? pasteboardType::fileURL : pasteboardType::url;
                const std::string text = urls[i].toString(QUrl::FullyEncoded).toStdString();
                if (i == 0) {
                    first.setString(type, text);
                } else {
                    PasteboardItem item;
                    item.setString(type, text);
                    rest.push_back(std::move(item));
                }
            }
        } else if (format.startsWith(QLatin1String("text/plain"))) {
            if (!first.hasType(pasteboardType::string))
                first.setString(pasteboardType::string, mime->text().toStdString());
        } else {
            first.setData(typeForMimeType(format.toStdString()), mime->data(format));
        }
    }
    std::vector<PasteboardItem> all{std::move(first)};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

} // namespace quillmere::desktop

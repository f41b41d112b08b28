#include "app/clipboard/PasteboardWriting.h"

#include "core/history/ClipRules.h"
#include "core/support/ImageCodec.h"

#include <QByteArray>
#include <QFile>
#include <QUrl>

namespace quillmere {

using namespace desktop;

namespace {

std::optional<QByteArray> readPayload(const std::filesystem::path& folder, const std::optional<std::string>& name)
{
    if (!name)
        return std::nullopt;
    QFile file(QString::fromStdString((folder / *name).string()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QByteArray qbytes(const CopiedBytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

std::optional<QByteArray> tiffOf(const CopiedBytes& png)
{
    const auto bitmap = image::decodePng(png, image::PixelBudget::ceiling());
    if (!bitmap)
        return std::nullopt;
    const auto tiff = image::encodeTiff(*bitmap);
    if (tiff.empty())
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(tiff.data()), qsizetype(tiff.size()));
}

} // namespace

std::vector<PasteboardItem> pasteboardItems(const ClipItem& item, bool plain, const std::filesystem::path& payloadFolder)
{
    switch (item.kind) {
    case ClipKind::text:
    case ClipKind::link: {
        PasteboardItem written;
        written.setString(pasteboardType::string, item.text);
        if (!plain)
            if (const auto rich = readPayload(payloadFolder, item.richPath))
                written.setData(pasteboardType::rtf, *rich);
        if (item.kind == ClipKind::link)
            written.setString(pasteboardType::url, item.text);
        return {written};
    }
    case ClipKind::image: {
        const auto png = readPayload(payloadFolder, item.imagePath);
        if (!png)
            return {};
        return {pictureItem(CopiedBytes(png->begin(), png->end()), std::nullopt)};
    }
    case ClipKind::files: {
        std::vector<PasteboardItem> written;
        for (const std::filesystem::path& path : item.fileURLs()) {
            std::error_code error;
            if (!std::filesystem::exists(path, error))
                continue;
            PasteboardItem file;
            const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path.string()));
            file.setString(pasteboardType::fileURL, url.toString(QUrl::FullyEncoded).toStdString());
            written.push_back(std::move(file));
        }
        return written;
    }
    }
    return {};
}

PasteboardItem pictureItem(const CopiedBytes& png, const std::optional<CopiedBytes>& tiff)
{
    PasteboardItem item;
    item.setData(pasteboardType::png, qbytes(png));
    if (tiff)
        item.setData(pasteboardType::tiff, qbytes(*tiff));
    else if (const auto made = tiffOf(png))
        item.setData(pasteboardType::tiff, *made);
    return item;
}

void writeOwnItems(Pasteboard& pasteboard, std::vector<PasteboardItem> items)
{
    for (PasteboardItem& item : items)
        item.setData(std::string(ClipRules::selfCopyType), QByteArray());
    pasteboard.clearContents();
    pasteboard.writeItems(items);
}

} // namespace quillmere

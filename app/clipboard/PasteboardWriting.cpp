#include "app/clipboard/PasteboardWriting.h"

#include "core/history/ClipRules.h"
#include "core/support/ImageCodec.h"

#include <QByteArray>
#include <QFile>
#include <QUrl>

#include <span>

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

std::optional<QByteArray> tiffOf(const QByteArray& png)
{
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size()));
    const auto bitmap = image::decodePng(bytes, image::PixelBudget::ceiling());
    if (!bitmap)
        return std::nullopt;
    const auto tiff = image::encodeTiff(*bitmap);
    if (tiff.empty())
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(tiff.data()), qsizetype(tiff.size()));
}

// Readers rarely want the TIFF and making it costs more than the rest of a
// copy: it is made when one asks. Only a PNG whose header promises a picture
// offers it.
PasteboardItem pictureItemOf(const QByteArray& png, const std::optional<QByteArray>& tiff)
{
    PasteboardItem item;
    item.setData(pasteboardType::png, png);
    if (tiff) {
        item.setData(pasteboardType::tiff, *tiff);
    } else {
        const auto header = image::pngSize(
            std::span(reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size())));
        if (header && image::PixelBudget::ceiling().allows(header->first, header->second))
            item.setDataProvider(pasteboardType::tiff, [png] { return tiffOf(png); });
    }
    return item;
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
        return {pictureItemOf(*png, std::nullopt)};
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
    return pictureItemOf(qbytes(png), tiff ? std::optional(qbytes(*tiff)) : std::nullopt);
}

void writeOwnItems(Pasteboard& pasteboard, std::vector<PasteboardItem> items)
{
    for (PasteboardItem& item : items)
        item.setData(std::string(ClipRules::selfCopyType), QByteArray());
    pasteboard.clearContents();
    pasteboard.writeItems(items);
}

} // namespace quillmere

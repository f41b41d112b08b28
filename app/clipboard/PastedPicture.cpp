#include "app/clipboard/PastedPicture.h"

#include "core/support/ImageCodec.h"
#include "platform/desktop/Pasteboard.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace quillmere::pastedPicture {

namespace {

QByteArray wrapped(std::span<const std::uint8_t> bytes)
{
    // No copy: the reader only lives inside the caller's call.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::optional<Bitmap> decodeTiff(std::span<const std::uint8_t> bytes)
{
    QByteArray data = wrapped(bytes);
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "tiff");
    // The size was checked against the pixel limit already.
    reader.setAllocationLimit(0);
    const QImage image = reader.read().convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull())
        return std::nullopt;
    Bitmap bitmap(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), bitmap.rowBytes(), bitmap.row(y));
    return bitmap;
}

} // namespace

std::optional<std::pair<int, int>> headerSize(std::span<const std::uint8_t> bytes, std::string_view type)
{
    if (type == desktop::pasteboardType::png)
        return image::pngSize(bytes);
    QByteArray data = wrapped(bytes);
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "tiff");
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    return std::pair{size.width(), size.height()};
}

bool acceptedSize(int width, int height)
{
    return width >= 1 && height >= 1 && width <= maxPixels / height;
}

std::optional<CopiedBytes> png(std::span<const std::uint8_t> bytes, std::string_view type)
{
    const auto size = headerSize(bytes, type);
    if (!size || !acceptedSize(size->first, size->second))
        return std::nullopt;
    if (type == desktop::pasteboardType::png) {
        const auto decoded = image::decodePng(bytes);
        if (!decoded || decoded->width != size->first || decoded->height != size->second)
            return std::nullopt;
        return CopiedBytes(bytes.begin(), bytes.end());
    }
    const auto decoded = decodeTiff(bytes);
    if (!decoded || !acceptedSize(decoded->width, decoded->height))
        return std::nullopt;
    CopiedBytes encoded = image::encodePng(*decoded);
    if (encoded.empty())
        return std::nullopt;
    return encoded;
}

} // namespace quillmere::pastedPicture

#include "app/clipboard/PastedPicture.h"

#include "core/support/ImageCodec.h"
#include "platform/desktop/Pasteboard.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace quillmere::pastedPicture {

namespace {

QByteArray wrapped(std::span<const std::uint8_t> bytes)
{
    // No copy: the reader only lives inside the caller's call.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

constexpr image::PixelBudget budget{maxPixels};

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
        const auto decoded = image::decodePng(bytes, budget);
        if (!decoded || decoded->width != size->first || decoded->height != size->second)
            return std::nullopt;
        return CopiedBytes(bytes.begin(), bytes.end());
    }
    const auto decoded = image::decodeTiff(bytes, budget);
    if (!decoded || !acceptedSize(decoded->width, decoded->height))
        return std::nullopt;
    CopiedBytes encoded = image::encodePng(*decoded);
    if (encoded.empty())
        return std::nullopt;
    return encoded;
}

} // namespace quillmere::pastedPicture

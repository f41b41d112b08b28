#include "app/shelf/ShelfImages.h"

#include "core/history/ClipItem.h"

#include <QImageReader>

namespace quillmere {

ShelfImages::ShelfImages(QObject* parent) : QObject(parent), pictures_(cacheBytes)
{
    connect(&pictures_, &Thumbnails::finished, this, &ShelfImages::finished);
}

ShelfImages& ShelfImages::shared()
{
    static ShelfImages* instance = new ShelfImages;
    return *instance;
}

QImage ShelfImages::cached(const ClipItem& item, int maxPixels) const
{
    return pictures_.cached(item, maxPixels);
}

QImage ShelfImages::load(const ClipItem& item, const std::filesystem::path& payloadFolder, int maxPixels)
{
    return pictures_.load(item, payloadFolder, maxPixels);
}

std::optional<QSize> ShelfImages::pixelSize(const ClipItem& item, const std::filesystem::path& payloadFolder)
{
    if (!item.imagePath)
        return std::nullopt;
    const auto key = std::make_pair(item.id, *item.imagePath);
    if (const auto found = sizes_.find(key); found != sizes_.end())
        return found->second;
    QImageReader reader(QString::fromStdString((payloadFolder / *item.imagePath).string()));
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    // The reader reports the stored size; a quarter turn swaps the sides.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    sizes_.emplace(key, size);
    return size;
}

} // namespace quillmere

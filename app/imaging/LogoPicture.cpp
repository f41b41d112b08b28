#include "app/imaging/LogoPicture.h"

#include "app/imaging/HeifPicture.h"

#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cmath>

namespace quillmere::LogoPicture {

namespace {

QImage fitted(const QImage& picture, int maxSide)
{
    if (picture.isNull())
        return {};
    const QSize size = reduced(picture.size(), maxSide);
    return size == picture.size() ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QSize reduced(QSize size, int maxSide)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxSide || longer <= 0)
        return size;
    const double factor = static_cast<double>(maxSide) / longer;
    return {std::max(1, static_cast<int>(std::lround(size.width() * factor))),
            std::max(1, static_cast<int>(std::lround(size.height() * factor)))};
}

QImage read(const std::filesystem::path& file, int maxSide)
{
    if (HeifPicture::recognizes(file))
        return fitted(HeifPicture::read(file, maxSourcePixels), maxSide);

    QImageReader reader(QString::fromStdString(file.string()));
    reader.setDecideFormatFromContent(true);
    // Scaling refers to the picture as stored; the orientation turns it after.
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid()) {
        // No size in the header: Qt's allocation limit guards the decode.
        return fitted(reader.read(), maxSide);
    }
    if (static_cast<long long>(stored.width()) * stored.height() > maxSourcePixels)
        return {};
    const QSize size = reduced(stored, maxSide);
    if (size != stored)
        reader.setScaledSize(size);
    return reader.read();
}

} // namespace quillmere::LogoPicture

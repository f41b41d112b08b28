#include "app/clipboard/Thumbnails.h"

#include "core/history/ClipItem.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quillmere {

Thumbnails::Thumbnails(qsizetype bytes, QObject* parent) : QObject(parent)
{
    cache_.setMaxCost(bytes);
    pool_.setMaxThreadCount(decoders);
    pool_.setObjectName(QStringLiteral("app.quillmere.thumbnails"));
}

Thumbnails::~Thumbnails()
{
    waiting_.clear();
    pool_.waitForDone();
}

Thumbnails& Thumbnails::shared()
{
    static Thumbnails* instance = new Thumbnails;
    return *instance;
}

QImage Thumbnails::cached(const ClipItem& item, int pixels) const
{
    if (!item.imagePath)
        return {};
    const QImage* image = cache_.object(Key{item.id, QString::fromStdString(*item.imagePath), pixels});
    return image ? *image : QImage();
}

QImage Thumbnails::load(const ClipItem& item, const std::filesystem::path& payloadFolder, int pixels)
{
    if (!item.imagePath)
        return {};
    Key key{item.id, QString::fromStdString(*item.imagePath), pixels};
    if (const QImage* image = cache_.object(key))
        return *image;
    if (running_.contains(key))
        return {};
    // Asked again: it moves to the front of the queue.
    std::erase_if(waiting_, [&](const Job& job) { return job.key == key; });
    waiting_.push_back({std::move(key), QString::fromStdString((payloadFolder / *item.imagePath).string())});
    startNext();
    return {};
}

void Thumbnails::forget(std::int64_t id)
{
    const auto keys = cache_.keys();
    for (const Key& key : keys)
        if (key.id == id)
            cache_.remove(key);
    std::erase_if(waiting_, [&](const Job& job) { return job.key.id == id; });
}

void Thumbnails::startNext()
{
    while (int(running_.size()) < decoders && !waiting_.empty()) {
        Job job = std::move(waiting_.back());
        waiting_.pop_back();
        running_.insert(job.key);
        QPointer<Thumbnails> self(this);
        pool_.start([self, job = std::move(job)] {
            QImage image = decode(job.path, job.key.pixels);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, key = job.key, image = std::move(image)] {
                    if (self)
                        self->arrived(key, image);
                },
                Qt::QueuedConnection);
        });
    }
}

void Thumbnails::arrived(const Key& key, const QImage& image)
{
    running_.erase(key);
    const bool ok = !image.isNull();
    // A failed decode is not kept: the next request tries again.
    if (ok)
        cache_.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
    emit finished(key.id, ok);
    startNext();
}

QImage Thumbnails::decode(const QString& path, int maxPixels)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    // The reader scales while it reads (row by row for PNG), so a huge
    // picture never needs its full size in memory.
    const QImageIOHandler::Transformations turn = reader.transformation();
    const bool sideways = turn & QImageIOHandler::TransformationRotate90;
    const QSize upright = sideways ? size.transposed() : size;
    // The longer side becomes maxPixels, the other is rounded to the nearest pixel.
    const double scale = double(maxPixels) / std::max(upright.width(), upright.height());
    const QSize fitted = scale >= 1 ? upright
                                    : QSize(std::max(1, int(std::lround(upright.width() * scale))),
                                            std::max(1, int(std::lround(upright.height() * scale))));
    if (fitted.width() < upright.width() || fitted.height() < upright.height())
        reader.setScaledSize(sideways ? fitted.transposed() : fitted);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image;
}

} // namespace quillmere

#pragma once

#include "app/clipboard/Thumbnails.h"

#include <QObject>
#include <QSize>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace quillmere {

struct ClipItem;

// The shelf's pictures of picture clips at the sizes its views ask for,
// decoded off the GUI thread (two at a time, newest first) into a cache
// bounded by bytes, and the pictures' pixel sizes read from their headers.
// Everything is keyed by the clip id with its payload name, since the id of
// a deleted newest clip comes back. GUI thread only.
class ShelfImages final : public QObject {
    Q_OBJECT
public:
    static constexpr int cardPixels = 640;
    static constexpr int peekPixels = 120;
    static constexpr qsizetype cacheBytes = 192 * 1024 * 1024;

    explicit ShelfImages(QObject* parent = nullptr);

    static ShelfImages& shared();

    // The cached picture; null when it is not decoded yet.
    QImage cached(const ClipItem& item, int maxPixels) const;
    // The cached picture, or a decode is queued and `finished` follows;
    // null at once for a clip without a picture.
    QImage load(const ClipItem& item, const std::filesystem::path& payloadFolder, int maxPixels);
    // The upright pixel size from the file's header, no pixels decoded;
    // a failure is not kept, so the next call reads again.
    std::optional<QSize> pixelSize(const ClipItem& item, const std::filesystem::path& payloadFolder);

    void waitForDecodes() { pictures_.waitForDecodes(); }

signals:
    void finished(std::int64_t id, bool ok);

private:
    Thumbnails pictures_;
    std::map<std::pair<std::int64_t, std::string>, QSize> sizes_;
};

} // namespace quillmere

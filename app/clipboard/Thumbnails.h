#pragma once

#include <QCache>
#include <QHashFunctions>
#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace quillmere {

struct ClipItem;

// Small pictures of history clips for the lists, decoded off the GUI thread
// (two at a time, the newest request first) and kept in a bounded cache
// under the clip id and its payload name. GUI thread only.
class Thumbnails final : public QObject {
    Q_OBJECT
public:
    static constexpr int maxPixels = 96;
    // Decoded pictures kept, in bytes: a few thousand thumbnails.
    static constexpr qsizetype cacheBytes = 48 * 1024 * 1024;
    static constexpr int decoders = 2;

    explicit Thumbnails(QObject* parent = nullptr) : Thumbnails(cacheBytes, parent) {}
    // A cache of its own size, for larger pictures than the lists'.
    explicit Thumbnails(qsizetype bytes, QObject* parent = nullptr);
    ~Thumbnails() override;

    static Thumbnails& shared();

    // The cached thumbnail of a picture clip; a null image when none is cached.
    QImage cached(const ClipItem& item, int pixels = maxPixels) const;
    // The cached thumbnail, or a decode is queued and `finished` follows.
    // A null image at once for a clip without a picture.
    QImage load(const ClipItem& item, const std::filesystem::path& payloadFolder, int pixels = maxPixels);
    // Drops whatever is kept for that clip id (the clip was deleted).
    void forget(std::int64_t id);

    // The thumbnail of a picture file: at most `maxPixels` on its longer
    // side, turned as the file says; null when the file does not decode.
    // Safe on any thread.
    static QImage decode(const QString& path, int maxPixels = Thumbnails::maxPixels);

    // Blocks until the running decodes end (tests, benches); their results
    // still wait for the event loop.
    void waitForDecodes() { pool_.waitForDone(); }

signals:
    // A queued decode of that clip ended; `ok` when a thumbnail is cached.
    void finished(std::int64_t id, bool ok);

private:
    // The clip id with its payload name (ids of deleted clips come back)
    // and the pixel bound.
    struct Key {
        qint64 id = 0;
        QString name;
        int pixels = 0;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& other) const
        {
            return std::tie(id, name, pixels) < std::tie(other.id, other.name, other.pixels);
        }
        friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.id, key.name, key.pixels); }
    };
    struct Job {
        Key key;
        QString path;
    };

    void startNext();
    void arrived(const Key& key, const QImage& image);

    QCache<Key, QImage> cache_;
    std::deque<Job> waiting_; // newest at the back
    std::set<Key> running_;
    QThreadPool pool_;
};

} // namespace quillmere

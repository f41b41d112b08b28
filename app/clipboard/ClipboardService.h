#pragma once

#include "app/clipboard/Copied.h"
#include "app/clipboard/PictureReading.h"
#include "core/history/ClipCollection.h"
#include "core/history/ClipItem.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

class ClipStore;
class ClipWriter;
class ClipboardWatcher;
class Preferences;

namespace desktop {
class Pasteboard;
}

// The one gateway to the clipboard history: records every copy the watcher
// reports, recognises text and codes in recorded pictures in the
// background, purges to the user's limits, writes entries back to the
// pasteboard and keeps collections. Called on the GUI thread, whose
// connection `store()` serves the views' reads; every change it makes runs
// on its writer's connection and thread, in the order asked for, and
// `revision` grows by one on the GUI thread once each change is stored.
class ClipboardService : public QObject {
    Q_OBJECT
public:
    static constexpr int purgeMilliseconds = 60'000;
    // Start-up recognition looks at this many most recently used pictures.
    static constexpr int recognitionBacklog = 500;
    static constexpr int codeRetryMilliseconds = 300;

    // Set while the self-test drives link cleaning: no toast.
    static inline std::atomic<bool> quiet = false;

    ClipboardService(std::unique_ptr<ClipStore> store, Preferences& preferences, QObject* parent = nullptr);
    // Lets running recognitions end and stores every change asked for
    // before; what they would tell the GUI thread is dropped.
    ~ClipboardService() override;

    // The GUI thread's connection, for reads: a change made on it directly
    // may wait for the writer's lock.
    ClipStore& store() { return *store_; }
    // Tests and the self-test swap the recognition engines.
    void setPictureReading(PictureReading reading) { reading_ = std::move(reading); }
    // The clean form of a copied link, none when it has nothing to clean;
    // TextTransform's cleanLink unless the self-test hands in another.
    using LinkCleaner = std::function<std::optional<std::string>(const std::string& link)>;
    void setLinkCleaner(LinkCleaner cleaner);

    // Watcher over the general pasteboard, first purge, purge timer and
    // recognition of pictures that lack it. Once.
    void start();

    void record(Copied copied, const std::optional<std::string>& app);
    // A capture, when captures go to the history.
    void recordCapture(const CopiedBytes& png);
    void recordCapturedText(const std::string& text);

    void copyToPasteboard(const ClipItem& item, bool plain);
    void copyText(const std::string& text);
    void copyImage(const CopiedBytes& png, const std::optional<CopiedBytes>& tiff = std::nullopt);

    // Waits for the writer: its caller shows the new collection at once.
    std::optional<ClipCollection> createCollection(std::string_view name, const std::optional<ClipItem>& adding);
    void toggle(const ClipItem& item, const ClipCollection& collection);

    // The views' own changes, each followed by a revision.
    void markUsed(std::int64_t id);
    void setPinned(std::int64_t id, bool pinned);
    void deleteItem(std::int64_t id);
    void renameCollection(std::int64_t id, const std::string& name);
    void deleteCollection(std::int64_t id);
    // Every entry, the pinned ones too when asked.
    void clearHistory(bool includingPinned);

    int revision() const { return revision_; }
    // Someone else changed the history (cleared it): every view reloads.
    void historyChanged() { bumpRevision(); }
    int linksCleaned() const { return linksCleaned_; }
    ClipboardWatcher* watcher() const { return watcher_; }
    // Called with the id each copy was recorded into, new or refreshed.
    std::function<void(std::int64_t id)> didRecord;

    // Blocks until the queued recognition jobs have ended and their results
    // are stored (tests); the revision still waits for the event loop.
    void waitForRecognition();
    // Blocks until every change asked for so far is stored, and takes in
    // what it tells the GUI thread: `didRecord`, `revision` (tests and the
    // self-test, which look at the history right after a copy).
    void finishWrites();

signals:
    void revisionChanged(int revision);

private:
    void bumpRevision();
    // Asks the writer for a change; a revision follows when it is stored.
    void change(std::function<void(ClipStore& store)> work);
    void recorded(const ClipItem& item, bool isNew);
    void purge();
    void recognizeMissingText();
    void recognizeText(const ClipItem& item);
    void storeRecognizedText(std::int64_t id, std::string text);
    std::optional<std::string> ownBundleIdentifier() const;

    std::unique_ptr<ClipStore> store_;
    std::unique_ptr<ClipWriter> writer_;
    Preferences& preferences_;
    desktop::Pasteboard& pasteboard_;
    PictureReading reading_ = PictureReading::engines();
    LinkCleaner cleanLink_;
    ClipboardWatcher* watcher_ = nullptr;
    QTimer purgeTimer_;
    QThreadPool workers_;
    int revision_ = 0;
    int linksCleaned_ = 0;
    std::atomic<bool> reportedNoRecognition_ = false;
};

} // namespace quillmere

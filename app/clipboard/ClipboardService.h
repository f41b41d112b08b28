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
class ClipboardWatcher;
class Preferences;

namespace desktop {
class Pasteboard;
}

// The one gateway to the clipboard history: records every copy the watcher
// reports, recognises text and codes in recorded pictures in the
// background, purges to the user's limits, writes entries back to the
// pasteboard and keeps collections. GUI thread only; `revision` grows by
// one after each change it makes to the history.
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
    // Waits for its recognition jobs; their results are dropped.
    ~ClipboardService() override;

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

    void record(const Copied& copied, const std::optional<std::string>& app);
    // A capture, when captures go to the history.
    void recordCapture(const CopiedBytes& png);
    void recordCapturedText(const std::string& text);

    void copyToPasteboard(const ClipItem& item, bool plain);
    void copyText(const std::string& text);
    void copyImage(const CopiedBytes& png, const std::optional<CopiedBytes>& tiff = std::nullopt);

    std::optional<ClipCollection> createCollection(std::string_view name, const std::optional<ClipItem>& adding);
    void toggle(const ClipItem& item, const ClipCollection& collection);

    int revision() const { return revision_; }
    // Someone else changed the history (cleared it): every view reloads.
    void historyChanged() { bumpRevision(); }
    int linksCleaned() const { return linksCleaned_; }
    ClipboardWatcher* watcher() const { return watcher_; }
    // Called with the id each copy was recorded into, new or refreshed.
    std::function<void(std::int64_t id)> didRecord;

    // Blocks until the queued recognition jobs have ended (tests); their
    // results still wait for the event loop.
    void waitForRecognition() { workers_.waitForDone(); }

signals:
    void revisionChanged(int revision);

private:
    void bumpRevision();
    void purge();
    void recognizeMissingText();
    void recognizeText(const ClipItem& item);
    void storeRecognizedText(std::int64_t id, const std::string& text);
    std::optional<std::string> ownBundleIdentifier() const;

    std::unique_ptr<ClipStore> store_;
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

#pragma once

#include "app/capture/CaptureTaken.h"
#include "core/support/ImageCodec.h"
#include "core/support/Uuid.h"
#include "platform/desktop/Screens.h"

#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quillmere {

class CaptureController;
class ClipboardService;
class Preferences;
struct CaptureContext;

// The road of every screenshot picture after it was chosen: private details
// hidden on request, the shutter, background and watermark, one PNG (its
// TIFF form is made only for a pasteboard reader that asks), then the
// pasteboard, the history and the capture folder, and last the editor, the
// preview or a short message. The heavy work runs on worker threads; the
// rest on the main thread.
class CaptureDelivery final : public QObject {
public:
    using Taken = CaptureTaken;
    using Png = image::Bytes;

    struct Composed {
        Taken taken;   // with `framed` filled in
        QImage output; // the finished picture
    };
    struct Redacted {
        QImage picture;
        int count = 0; // regions hidden
    };

    // Hand-over seams for the editor and the preview thumbnail; while unset
    // that step is skipped.
    using Annotate = std::function<void(const QImage& picture, double scale, const std::optional<Taken>& taken)>;
    using ShowPreview = std::function<void(const QImage& picture, const Png& png, const desktop::Screen& screen,
                                           const std::optional<std::filesystem::path>& saved, const Taken& taken)>;
    // Step mode: `reserve` gives a step while it collects, `complete` gives
    // it its PNG, or drops it with none.
    struct Steps {
        std::function<std::optional<Uuid>()> reserve;
        std::function<void(const Uuid& step, std::optional<Png> png)> complete;
    };

    CaptureDelivery(CaptureController& controller, ClipboardService* clipboard, Preferences* preferences = nullptr);
    // Waits for the pictures still being worked on; their results are dropped.
    ~CaptureDelivery() override;

    void setClipboard(ClipboardService* clipboard) { clipboard_ = clipboard; }
    void setAnnotate(Annotate annotate) { annotate_ = std::move(annotate); }
    // The editor seam, for the other roads that open it (thumbnails, pins).
    const Annotate& annotator() const { return annotate_; }
    void setShowPreview(ShowPreview show) { showPreview_ = std::move(show); }
    void setSteps(Steps steps) { steps_ = std::move(steps); }

    // The pipeline, in order.
    void finishImage(QImage picture, const CaptureContext& context);
    void deliverImage(QImage picture, const CaptureContext& context, std::optional<Uuid> step);
    void handOver(const QImage& output, const Png& png, const std::optional<Png>& tiff, const desktop::Screen& screen,
                  const std::optional<Taken>& taken);

    // The history keeps a watermarked capture without its watermark.
    void recordHistory(const Png& png, const std::optional<Taken>& taken);
    // Into the folder under a new capture name, never over another file;
    // reports a failure and gives none.
    std::optional<std::filesystem::path> save(const Png& png, const std::filesystem::path& folder);

    // Pure, any thread.
    static Redacted redacted(const QImage& picture);
    static Composed compose(Taken taken, double scale, const std::optional<QImage>& wallpaper);
    // A private file of the current user holding the PNG, for dragging an
    // unsaved capture; none on any failure, silently.
    static std::optional<std::filesystem::path> temporaryFile(const Png& png);
    // The picture as PNG; none when there is nothing to encode or it fails.
    static std::optional<Png> pngOf(const QImage& picture);
    // The folder temporaryFile writes into (made on use).
    static std::filesystem::path temporaryFolder();

    std::optional<double> lastDeliverySecondsForTesting() const { return lastDeliverySeconds_; }
    // Lets the worker threads finish; their results still wait for the event loop.
    void waitForTesting();

private:
    Preferences& preferences() const;
    void hideDetails(QImage picture, const CaptureContext& context, std::optional<Uuid> step);
    void completeStep(const std::optional<Uuid>& step, std::optional<Png> png);

    CaptureController& controller_;
    ClipboardService* clipboard_;
    Preferences* preferences_;
    Annotate annotate_;
    ShowPreview showPreview_;
    Steps steps_;
    std::optional<double> lastDeliverySeconds_;
    // One pool per priority: finding details, composing, re-encoding for the history.
    QThreadPool redaction_;
    QThreadPool composing_;
    QThreadPool history_;
};

} // namespace quillmere

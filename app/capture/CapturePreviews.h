#pragma once

#include "app/capture/CaptureTaken.h"
#include "app/capture/PreviewButton.h"
#include "core/support/ImageCodec.h"
#include "platform/desktop/Screens.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quillmere {

class CaptureController;
class CapturePreview;

// The capture controller's preview thumbnails: what their buttons do, the
// link read from a code in the picture, and delivering a changed capture
// again. Main thread; reading codes and hiding details run on workers.
class CapturePreviews final : public QObject {
public:
    using Png = image::Bytes;
    using Taken = CaptureTaken;
    // Opens the text tools for a picture on a screen.
    using ShowTextTools = std::function<void(const QImage& picture, const desktop::Screen& screen)>;

    explicit CapturePreviews(CaptureController& controller);
    // Waits for the workers; their results are dropped.
    ~CapturePreviews() override;

    void setShowTextTools(ShowTextTools show) { showTextTools_ = std::move(show); }

    // One more screenshot thumbnail, above those open.
    void showPreview(const QImage& picture, const Png& png, const desktop::Screen& screen,
                     const std::optional<std::filesystem::path>& saved, const std::optional<Taken>& taken);
    // Takes a thumbnail built elsewhere (a recording's) into the stack and shows it.
    void add(CapturePreview* preview, const desktop::Screen& screen);
    // Delivers a changed picture again: pasteboard, history, a new thumbnail.
    // False when it could not be encoded (nothing happened).
    bool replaceCapture(const QImage& picture, const desktop::Screen& screen);
    // Composes the parts again first (the watermark drawn anew).
    bool replaceCapture(Taken taken, const desktop::Screen& screen);
    void redactAgain(const QImage& picture, const desktop::Screen& screen, const std::optional<Taken>& taken);
    void dismissAll();

    // Oldest first.
    const std::vector<CapturePreview*>& previews() const { return previews_; }
    // The quick titles of the newest thumbnail.
    std::vector<QString> quickTitlesForTesting() const;
    const std::optional<QImage>& lastReplacedForTesting() const { return lastReplaced_; }
    void waitForTesting();

    // The quick menu "Share…" shows at the thumbnail's top-left corner.
    static void share(QWidget& anchor, const std::optional<std::filesystem::path>& file, const QImage& picture);
    // The titles that menu shows for a saved file, or for a picture when none.
    static std::vector<QString> shareTitles(const std::optional<std::filesystem::path>& file);

private:
    static std::vector<std::pair<QString, std::function<void()>>> shareEntries(
        const std::optional<std::filesystem::path>& file, const QImage& picture);
    std::vector<PreviewButton> quickButtons(const QImage& picture, double scale, const desktop::Screen& screen,
                                            const std::optional<std::filesystem::path>& file,
                                            const std::optional<Taken>& taken,
                                            std::shared_ptr<QPointer<CapturePreview>> shown);
    void putOnBackground(const QImage& picture, double scale, const desktop::Screen& screen,
                         const std::optional<Taken>& taken);
    void readCodes(const QImage& picture, std::shared_ptr<QPointer<CapturePreview>> shown);
    bool deliverAgain(const QImage& output, const desktop::Screen& screen, const std::optional<Taken>& taken);

    CaptureController& controller_;
    std::vector<CapturePreview*> previews_;
    std::optional<QImage> lastReplaced_;
    ShowTextTools showTextTools_;
    QThreadPool codes_;
    QThreadPool redaction_;
};

} // namespace quillmere

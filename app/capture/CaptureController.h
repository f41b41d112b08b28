#pragma once

#include "app/capture/CaptureTaken.h"
#include "app/capture/ScreenshotPanels.h"
#include "core/capture/AnnotationProjectState.h"
#include "app/capture/Selection.h"
#include "app/capture/SelectionSession.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere {

class AnnotationModel;
class AnnotationWindowController;
class CaptureDelivery;
class CapturePins;
class CapturePreviews;
class ClipboardService;
class DelayedCapture;
class FloatingPanel;
class Preferences;
class StepCapture;
class TextCapture;
class TextToolsPanel;

// Where a delivered picture came from.
struct CaptureContext {
    desktop::Screen screen;
    // The application the capture was taken from; none for this app itself.
    std::optional<QString> sourceApp;
};

// The one object behind every screenshot action: guards each entry point
// with `busy`, freezes the screens, lets the user choose and hands the
// chosen picture on. Main thread only.
class CaptureController final : public QObject {
public:
    using FinishImage = std::function<void(QImage picture, CaptureContext context)>;
    using RecognizeText = std::function<void(QImage picture, bool sound)>;
    // Starts a scrolling capture of a rectangle (screen points, y up) with
    // its frame source; the capture calls scrollingEnded() once it stops.
    using StartScrolling = std::function<void(const desktop::Screen& screen, Rect rect, desktop::FrameSource source)>;
    using PictureThen = std::function<void(QImage picture, desktop::Screen screen)>;
    using Taken = CaptureTaken;

    explicit CaptureController(ClipboardService* clipboard = nullptr, Preferences* preferences = nullptr);
    ~CaptureController() override;

    // Seams for the parts built apart: the clipboard service, the delivery
    // of pictures, text recognition and the scrolling capture.
    void setClipboard(ClipboardService* clipboard);
    ClipboardService* clipboard() const { return clipboard_; }
    void setFinishImage(FinishImage finishImage) { finishImage_ = std::move(finishImage); }
    void setRecognizeText(RecognizeText recognize) { recognize_ = std::move(recognize); }
    void setStartScrolling(StartScrolling start) { startScrolling_ = std::move(start); }

    // Entry points.
    void captureArea();
    void captureWindow();
    void captureText();
    void captureScrolling();
    void captureFullscreen();
    void captureLastArea();
    // Counts down the seconds (the setting's when none), then captures an
    // area; pressed again while counting, it cancels.
    void captureAfterDelay(std::optional<int> seconds = std::nullopt);
    void cancelDelay();
    // Run instead of an area capture when a countdown ends; cleared with none.
    void setAfterDelayForTesting(std::function<void()> started);
    // The countdown's badge window; none before the first countdown.
    FloatingPanel* delayPanel() const;
    // Ends countdowns and a running recording (thrown away, as Stop ends it
    // but without keeping the movie), and closes thumbnails, pins and editors.
    void closeEverythingForTesting();
    // How a running recording ends without being kept; the recording, which
    // stands on this controller, sets it and clears it when it goes.
    void setDiscardRecording(std::function<void()> discard) { discardRecording_ = std::move(discard); }

    // The road of a chosen picture (delivery) and of a text capture.
    CaptureDelivery& delivery() const { return *delivery_; }
    TextCapture& textCapture() const { return *textCapture_; }
    DelayedCapture& delayedCapture() const { return *delay_; }
    // Step mode, and the one text tools window.
    StepCapture& steps() const { return *steps_; }
    TextToolsPanel& textTools() const { return *textTools_; }
    // Opens the text tools for a captured picture on that screen.
    void showTextTools(const QImage& picture, const desktop::Screen& screen);

    // Selection and resolution.
    void choose(SelectionMode mode, bool allowsWindows, const QString& prompt, std::function<void(Selection)> then);
    void select(SelectionMode mode, bool allowsWindows, const QString& prompt, PictureThen then);
    void resolve(const Selection& selection, const PictureThen& then);
    // Frames come from the source when one is given, else from grabs of the
    // rectangle.
    void startScrolling(const desktop::Screen& screen, const Rect& rect, desktop::FrameSource source = {});
    void scrollingEnded(std::optional<QImage> picture, const desktop::Screen& screen);
    void noteSourceApp();

    // Failures and permission.
    void report(const std::exception& error);
    static bool isPermissionError(const std::exception& error);
    // The error as the user reads it, in the current language.
    static QString describe(const std::exception& error);
    void askForPermission();
    // Starts a new instance and quits once it runs; on failure says so and
    // keeps this one running.
    void relaunch();
    // How a new instance is started (the workspace's unless set); true once it runs.
    void setRelauncher(std::function<bool()> relauncher) { relauncher_ = std::move(relauncher); }
    void setTerminateForTesting(std::function<void()> terminate) { terminate_ = std::move(terminate); }

    // Preview thumbnails and pinned pictures.
    CapturePreviews& previews() const { return *previews_; }
    CapturePins& pins() const { return *pins_; }
    // The quick buttons' titles of the newest thumbnail; empty when none is open.
    std::vector<QString> previewQuickTitlesForTesting() const;
    // The settings in use: the given ones, else the shared ones.
    Preferences& settings() const { return preferences(); }
    // Reads the text in a picture and copies it, as a text capture does.
    void recognize(QImage picture, bool sound);

    // The annotation editor: every opening goes through annotate, which
    // shows one more window; each lives in `editors` until it closes.
    void annotate(const QImage& picture, double scale, const std::optional<Taken>& taken,
                  const std::optional<AnnotationProjectState>& project);
    const std::vector<std::unique_ptr<AnnotationWindowController>>& editors() const { return editors_; }
    std::vector<AnnotationModel*> editorModelsForTesting() const;
    // The PNG export panel; a write error is reported as a capture failure.
    void saveWithPanel(const std::vector<std::uint8_t>& png);
    // The editable file's panel; any error says "Could not save screenshot.".
    void saveProject(AnnotationModel& model);
    // A PNG or an editable screenshot into the editor; a bad file says
    // "Could not open screenshot." and opens nothing.
    void openScreenshot();
    void openScreenshot(const std::filesystem::path& file);
    void setScreenshotPanels(ScreenshotPanels::Panels panels) { panels_ = std::move(panels); }

    bool busy() const { return busy_; }
    // A flow outside this class starts choosing; cleared when the selection ends.
    void markBusy() { busy_ = true; }
    SelectionSession* session() const { return session_.get(); }
    const std::optional<QString>& sourceApp() const { return sourceApp_; }
    const std::vector<desktop::WindowInfo>& targets() const { return targets_; }
    bool askedThisLaunch() const { return askedThisLaunch_; }
    bool isScrolling() const { return scrolling_; }
    void deliverForTesting(const Selection& selection);

private:
    void warmRedaction() const;
    void selectionRoad(SelectionMode mode, const QString& prompt, PictureThen then);
    void finishImage(QImage picture, const desktop::Screen& screen);
    Preferences& preferences() const;
    std::optional<QImage> cut(const desktop::ScreenShot& shot, const Rect& rect) const;

    ClipboardService* clipboard_;
    Preferences* preferences_;
    std::unique_ptr<SelectionSession> session_;
    bool scrolling_ = false;
    bool busy_ = false;
    std::optional<QString> sourceApp_;
    std::vector<desktop::WindowInfo> targets_;
    bool askedThisLaunch_ = false;
    std::unique_ptr<CaptureDelivery> delivery_;
    std::unique_ptr<TextCapture> textCapture_;
    std::unique_ptr<DelayedCapture> delay_;
    std::unique_ptr<StepCapture> steps_;
    std::unique_ptr<TextToolsPanel> textTools_;
    FinishImage finishImage_;
    RecognizeText recognize_;
    StartScrolling startScrolling_;
    std::function<bool()> relauncher_;
    std::function<void()> terminate_;
    std::function<void()> discardRecording_;
    ScreenshotPanels::Panels panels_ = ScreenshotPanels::standard();
    // Last, so they go first: their actions reach everything above.
    std::unique_ptr<CapturePreviews> previews_;
    std::unique_ptr<CapturePins> pins_;
    // Open editors go first of all: their callbacks reach the pins and previews.
    std::vector<std::unique_ptr<AnnotationWindowController>> editors_;
};

} // namespace quillmere

#include "app/selftest/Shots.h"

#include "app/capture/CaptureController.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "app/recording/CaptureRecording.h"
#include "app/recording/RecordingFiles.h"
#include "app/scrolling/ScrollingCaptureStarter.h"
#include "app/selftest/ShotsPageWindow.h"
#include "app/selftest/ShotsPlan.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/ScreenCapture.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace quillmere::SelfTest {

namespace {

constexpr double kGrabSeconds = 10;

// What a grab hands back to the builder waiting for it.
struct GrabOutcome {
    bool done = false;
    std::optional<QImage> picture;
};

desktop::Point pointOf(double x, double y) { return desktop::Point{x, y}; }

} // namespace

void Shots::pause(double seconds) const
{
    parts_.sinks.wait(seconds, [] { return false; });
}

void Shots::waitUntil(double seconds, const std::function<bool()>& until) const
{
    if (!until())
        parts_.sinks.wait(seconds, until);
}

void Shots::closeEverything()
{
    if (parts_.scrolling && parts_.scrolling->session())
        parts_.scrolling->session()->finish(false);
    if (parts_.recording && parts_.recording->recording())
        parts_.recording->recording()->finish(false);
    parts_.controller->closeEverythingForTesting();
    // A recording delivered late says so in a toast; it belongs to no picture.
    if (FloatingPanel* toast = Toast::current())
        toast->orderOut();
}

desktop::Rect Shots::ownArea() const
{
    std::vector<ShotsPlan::OwnWindow> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        QRectF frame = widget->frameGeometry();
        // The painted title bar counts as part of the window.
        const double bar = widget->windowType() == Qt::Window ? ShotsPageWindow::titleBarHeight(*widget) : 0;
        if (frame.height() == widget->geometry().height())
            frame.adjust(0, -bar, 0, 0);
        const bool statusBar = QString::fromLatin1(widget->metaObject()->className()).contains(QLatin1String("StatusBar"));
        windows.push_back({desktop::screens::fromQt(frame), true, statusBar});
    }
    return ShotsPlan::ownArea(windows, parts_.screen.frame, parts_.screen.visibleFrame);
}

std::optional<QImage> Shots::awaitGrab(std::function<void(std::function<void(std::optional<QImage>)>)> start)
{
    auto outcome = std::make_shared<GrabOutcome>();
    QTimer::singleShot(0, QCoreApplication::instance(), [start = std::move(start), outcome] {
        start([outcome](std::optional<QImage> picture) {
            outcome->picture = std::move(picture);
            outcome->done = true;
        });
    });
    parts_.sinks.wait(kGrabSeconds, [outcome] { return outcome->done; });
    // A grab that answers later finds no one waiting.
    return outcome->done ? outcome->picture : std::nullopt;
}

std::optional<QImage> Shots::grab(QWidget& window)
{
    const auto number = static_cast<std::uint32_t>(window.winId());
    return awaitGrab([grab = parts_.grabWindow, number](auto done) { grab(number, std::move(done)); });
}

std::optional<QImage> Shots::grabOwn(const desktop::Rect& area)
{
    return awaitGrab([grab = parts_.grabOwn, area](auto done) { grab(area, std::move(done)); });
}

desktop::Rect Shots::contentArea(const QWidget& window) const
{
    const desktop::Rect content = desktop::screens::fromQt(QRectF(window.geometry()));
    return desktop::Rect{{content.minX() - parts_.screen.frame.minX(), content.minY() - parts_.screen.frame.minY()},
                         content.size};
}

Shots::Scrolled Shots::scrolling(const QImage& longPage)
{
    closeEverything();
    pause(0.4);
    constexpr int kView = 940;
    const std::vector<int> offsets = ShotsPlan::scrollOffsets(longPage.height(), kView);
    if (offsets.empty() || longPage.width() <= 0) {
        parts_.sinks.check(false, "the long page is stitched (0×0)");
        return {};
    }
    const QImage top = longPage.copy(0, 0, longPage.width(), kView);
    const desktop::Rect& visible = parts_.screen.visibleFrame;
    const std::unique_ptr<QWidget> window = ShotsPageWindow::show(top, QStringLiteral("Field Notes"), QSize(640, 470),
                                                                  pointOf(visible.midX(), visible.midY() + 30));
    pause(0.6);
    const desktop::Rect content = contentArea(*window);
    const Rect area{{content.minX(), content.minY()}, {content.size.width, content.size.height}};
    const int view = int(std::lround(area.height() * 2));
    auto calls = std::make_shared<std::size_t>(0);
    const auto cuts = std::make_shared<std::vector<QImage>>();
    for (int offset : ShotsPlan::scrollOffsets(longPage.height(), view))
        cuts->push_back(longPage.copy(0, offset, longPage.width(), view));
    if (cuts->empty()) {
        parts_.sinks.check(false, "the long page is stitched (0×0)");
        return {};
    }
    desktop::Pasteboard::general().clearContents();
    desktop::FrameSource source = [calls, cuts]() -> QImage {
        const std::size_t index = std::min(cuts->size() - 1, *calls);
        ++*calls;
        const QImage& cut = (*cuts)[index];
        if (cut.isNull())
            throw desktop::ScreenCaptureError(desktop::ScreenCaptureError::Kind::noDisplay, "The page could not be cut.");
        return cut;
    };
    parts_.scrolling->start(parts_.screen, area, std::move(source));
    const std::size_t enough = cuts->size() + 2;
    waitUntil(12, [calls, enough] { return *calls > enough; });
    pause(1);
    Scrolled scrolled;
    scrolled.screen = grabOwn(ownArea());
    if (ScrollingCaptureSession* session = parts_.scrolling->session())
        session->finish(true);
    const auto pastedPNG = [] { return desktop::Pasteboard::general().data(desktop::pasteboardType::png); };
    waitUntil(5, [&] { return pastedPNG().has_value(); });
    if (const auto png = pastedPNG()) {
        QImage result = QImage::fromData(*png, "PNG");
        if (!result.isNull())
            scrolled.result = std::move(result);
    }
    const int width = scrolled.result ? scrolled.result->width() : 0;
    const int height = scrolled.result ? scrolled.result->height() : 0;
    parts_.sinks.check(height > 2 * view,
                       "the long page is stitched (" + std::to_string(width) + "×" + std::to_string(height) + ")");
    closeEverything();
    window->close();
    return scrolled;
}

std::optional<QImage> Shots::recording(const QImage& page)
{
    closeEverything();
    pause(0.4);
    const desktop::Rect& visible = parts_.screen.visibleFrame;
    const std::unique_ptr<QWidget> window = ShotsPageWindow::show(page, QStringLiteral("Studio"), QSize(1000, 450),
                                                                  pointOf(visible.midX(), visible.midY() + 30));
    pause(0.6);
    const desktop::Rect area = contentArea(*window);
    CaptureRecording& recording = *parts_.recording;
    if (!recording.recording()) {
        try {
            CaptureRecording::RecorderSettings settings;
            settings.fps = 30;
            settings.showsCursor = false;
            settings.sound = 0;
            settings.url = RecordingFiles::recordingURL();
            recording.startRecording(parts_.screen, area, true, 0, std::nullopt,
                                     CaptureRecording::areaStart(parts_.screen, area, settings));
        } catch (const std::exception&) {
            window->close();
            return std::nullopt;
        }
    }
    const auto elapsed = [&recording] { return recording.recording() ? recording.recording()->state().elapsed() : 0.0; };
    waitUntil(8, [&] { return elapsed() > 4.2; });
    std::optional<QImage> picture = grabOwn(ownArea());
    const auto delivered = recording.lastRecordingForTesting();
    if (recording.recording())
        recording.record(true);
    waitUntil(20, [&recording] { return !recording.recording(); });
    // The GIF is made after the session ends; let it land before the next picture.
    waitUntil(20, [&recording, delivered] { return recording.lastRecordingForTesting() != delivered; });
    closeEverything();
    window->close();
    return picture;
}

} // namespace quillmere::SelfTest

#pragma once

#include "app/selftest/SuiteRig.h"
#include "platform/desktop/Screens.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace quillmere {
class AnnotationModel;
class CaptureController;
class CaptureRecording;
class ScrollingCaptureStarter;
} // namespace quillmere

// Stages the app's real windows for each product picture, lets them settle
// and grabs them. Main thread only; every wait lets the app's events flow.
namespace quillmere::SelfTest {

class Shots {
public:
    struct Parts {
        CaptureController* controller = nullptr;
        CaptureRecording* recording = nullptr;
        ScrollingCaptureStarter* scrolling = nullptr;
        desktop::Screen screen;
        Sinks sinks;
        // The window grab (by window number); none when it failed. A test may
        // hand in one that never answers.
        std::function<void(std::uint32_t number, std::function<void(std::optional<QImage>)> done)> grabWindow;
        // The grab of this app's windows in a rectangle (global points).
        std::function<void(desktop::Rect area, std::function<void(std::optional<QImage>)> done)> grabOwn;
        // Hides the private details on the editor's page and answers with the
        // number of marks added (the model's own); a test may stall it.
        std::function<void(AnnotationModel& model, std::function<void(int added)> done)> redact;
    };
    // How long picture 03 waits for the private details.
    static constexpr double redactionSeconds = 15;
    // The grabs of the desktop layer.
    static Parts shipped(CaptureController& controller, CaptureRecording& recording, ScrollingCaptureStarter& scrolling,
                         desktop::Screen screen, Sinks sinks);

    explicit Shots(Parts parts) : parts_(std::move(parts)) {}

    std::optional<QImage> marked(const QImage& page);
    std::optional<QImage> redacted(const QImage& page);
    std::optional<QImage> framed(const QImage& page);
    struct Scrolled {
        std::optional<QImage> screen;
        std::optional<QImage> result;
    };
    Scrolled scrolling(const QImage& longPage);
    std::optional<QImage> recording(const QImage& page);
    std::optional<QImage> pinned(const QImage& picture, const QImage& over, const QString& caption);

    // Ends every preview, pin, editor, scrolling capture and recording.
    void closeEverything();
    // The part of the staging screen around the app's visible windows.
    desktop::Rect ownArea() const;

private:
    struct Editor {
        QWidget* window;
        AnnotationModel* model;
    };
    std::optional<Editor> editor(const QImage& page);
    // Starts a grab on the next turn and waits for its answer, at most 10 s.
    std::optional<QImage> awaitGrab(std::function<void(std::function<void(std::optional<QImage>)>)> start);
    std::optional<QImage> grab(QWidget& window);
    // The window's content in the staging screen's own points, y up.
    desktop::Rect contentArea(const QWidget& window) const;
    std::optional<QImage> grabOwn(const desktop::Rect& area);
    void pause(double seconds) const;
    void waitUntil(double seconds, const std::function<bool()>& until) const;

    Parts parts_;
};

} // namespace quillmere::SelfTest

#pragma once

#include "app/base/Timers.h"
#include "app/scrolling/ScrollingCaptureSession.h"

#include <QObject>

#include <memory>

namespace quillmere {

class CaptureController;

// Lets the capture controller run scrolling captures: every area it hands
// over starts a session, whose tall picture goes through the controller's
// delivery like any capture. Lives as long as the controller, as its child.
class ScrollingCaptureStarter final : public QObject {
public:
    static ScrollingCaptureStarter& install(CaptureController& controller, Timers& timers = Timers::real());
    // The starter installed on the controller; none before install().
    static ScrollingCaptureStarter* of(const CaptureController& controller);

    // Starts a capture of a rectangle (screen points, y up) with its own
    // frame source, as the controller does with a grab of the screen.
    void start(const desktop::Screen& screen, Rect rect, desktop::FrameSource source);
    // The capture running now.
    ScrollingCaptureSession* session() const { return session_.get(); }

private:
    ScrollingCaptureStarter(CaptureController& controller, Timers& timers);
    void ended(std::optional<QImage> picture, std::exception_ptr failure, const desktop::Screen& screen);

    CaptureController& controller_;
    Timers& timers_;
    std::unique_ptr<ScrollingCaptureSession> session_;
};

} // namespace quillmere

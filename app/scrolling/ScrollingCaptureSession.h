#pragma once

#include "app/base/Timers.h"
#include "app/scrolling/ScrollStitcher.h"
#include "app/scrolling/ScrollingCaptureState.h"
#include "core/support/Geometry.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"

#include <QImage>
#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quillmere {

namespace desktop {
class GlobalKeyMonitor;
class LocalKeyMonitor;
} // namespace desktop

class FloatingPanel;

// One scrolling capture of a rectangle of one screen: while its content
// scrolls, by hand or by the session's own wheel events, it keeps taking
// pictures, stitches them, shows a dashed border and a control panel, and
// ends with one tall picture or with nothing. Main thread only.
class ScrollingCaptureSession final : public QObject {
    Q_OBJECT
public:
    // Called once: the tall picture or nothing, and the frame source's
    // error when a picture failed. A failure keeps what was stitched.
    using Completion = std::function<void(std::optional<QImage> picture, std::exception_ptr failure)>;

    static constexpr int maxRows = 30000;

    // The rectangle is in the screen's own points, origin bottom-left.
    ScrollingCaptureSession(desktop::Screen screen, Rect rect, desktop::FrameSource source, Completion completion,
        Timers& timers = Timers::real());
    ~ScrollingCaptureSession() override;

    const desktop::Screen& screen() const { return screen_; }
    const Rect& rect() const { return rect_; }
    // The area in global points.
    desktop::Rect globalRect() const;

    // Shows the border and the panel, watches the keys, starts taking pictures.
    void begin();
    // Ends once; later calls do nothing.
    void finish(bool keep);
    // The panel's automatic-scrolling button.
    void toggleAutoScroll();

    const ScrollingCaptureState& state() const { return state_; }
    double autoStepPoints() const { return autoStepPoints_; }
    const ScrollStitcher* stitcher() const { return stitcher_.get(); }
    bool hasEnded() const { return ended_; }

    std::optional<desktop::Rect> borderFrameForTesting() const;
    std::optional<desktop::Rect> panelFrameForTesting() const;
    FloatingPanel* borderForTesting() const { return border_.get(); }
    FloatingPanel* panelForTesting() const { return panel_.get(); }

    // Where a panel of that size goes beside the area `global` on a screen
    // whose visible frame is `visible` (global points, y up).
    static desktop::Point panelOrigin(desktop::Size panel, const desktop::Rect& global, const desktop::Rect& visible);

private:
    using Frame = ScrollStitcher::Frame;
    using FrameThen = std::function<void(std::optional<Frame>)>;

    void showBorder();
    void showPanel();
    void watchKeys();
    void closeWindows();

    void scheduleRound(std::chrono::milliseconds delay);
    void round();
    std::optional<Frame> capture();
    // capture(), ending the session when the source fails; false then.
    bool takePicture(std::optional<Frame>& frame);
    bool afterAdd();
    void autoStep();
    void afterStep(double step, std::optional<Frame> frame);
    void settledFrame(FrameThen then);
    void poll(std::vector<std::uint64_t> previousPrints, int polls, FrameThen then);
    void scroll(double points);
    desktop::Point areaCentre() const;
    // Stops the loop and the keys once; false when already ended.
    bool end();
    void fail(std::exception_ptr failure);
    void complete(std::optional<QImage> picture, std::exception_ptr failure = nullptr);

    desktop::Screen screen_;
    Rect rect_;
    desktop::FrameSource source_;
    Completion completion_;
    Timers& timers_;
    ScrollingCaptureState state_;
    std::unique_ptr<ScrollStitcher> stitcher_;
    std::unique_ptr<FloatingPanel> border_;
    std::unique_ptr<FloatingPanel> panel_;
    std::unique_ptr<desktop::LocalKeyMonitor> localKeys_;
    std::unique_ptr<desktop::GlobalKeyMonitor> globalKeys_;
    Timers::Token loop_;
    Timers::Token last_;
    bool ended_ = false;
    int stillSteps_ = 0;
    int lostSteps_ = 0;
    double autoStepPoints_ = 100;
};

} // namespace quillmere

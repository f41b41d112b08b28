#pragma once

#include "app/base/Timers.h"
#include "app/recording/RecordingState.h"
#include "app/recording/ScreenRecorder.h"
#include "platform/desktop/Geometry.h"
#include "platform/desktop/Screens.h"

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace quillmere {

class FloatingPanel;
class RecordingOverlay;
class RecordingPanel;

// One recording from the chosen target to the handed-back movie: border,
// control panel and countdown, the click and key overlay, the recorder and
// the elapsed clock. Reports exactly one outcome. GUI thread only.
class RecordingSession final : public QObject {
public:
    // Makes the (not yet started) recorder; its argument lists this app's
    // windows that belong in the movie. Throws.
    using Start = std::function<std::unique_ptr<ScreenRecorder>(std::vector<const QWidget*> letThrough)>;
    // The movie (none when thrown away or stopped before it began), or the failure.
    struct Outcome {
        std::optional<ScreenRecorder::Result> movie;
        std::exception_ptr failure;
    };
    using Completion = std::function<void(Outcome)>;

    static constexpr std::chrono::milliseconds countdownStep{800};
    static constexpr std::chrono::milliseconds overlayLead{80};
    static constexpr std::chrono::milliseconds tickInterval{250};

    // `area` in global points (y up); none for a window or a whole screen.
    RecordingSession(desktop::Screen screen, std::optional<desktop::Rect> area, Start start, Completion completion,
        bool gif, int countdownFrom, std::unique_ptr<RecordingOverlay> overlay, Timers& timers);
    ~RecordingSession() override;

    void begin();
    void togglePause();
    void finish(bool keep);

    RecordingState& state() { return state_; }
    bool ended() const { return ended_; }
    ScreenRecorder* recorder() const { return recorder_.get(); }
    RecordingOverlay* overlay() const { return overlay_.get(); }
    std::optional<desktop::Rect> borderFrameForTesting() const;
    std::optional<desktop::Rect> panelFrameForTesting() const;
    std::optional<desktop::Rect> countdownFrameForTesting() const;
    RecordingPanel* panelViewForTesting() const { return panelView_; }

    // Where the control panel goes: under the area, else above it, else
    // inside near its bottom; centred low on the screen without an area.
    static desktop::Point panelOrigin(desktop::Size size, const desktop::Rect& visible, const std::optional<desktop::Rect>& area);

private:
    void showPanel();
    void showCountdown();
    void countDown(int n);
    void startRecording();
    void launch();
    void tick();
    void close();
    void fail(std::exception_ptr failure);
    void report(Outcome outcome);

    desktop::Screen screen_;
    std::optional<desktop::Rect> area_;
    Start start_;
    Completion completion_;
    RecordingState state_;
    std::unique_ptr<ScreenRecorder> recorder_;
    std::unique_ptr<FloatingPanel> border_;
    std::unique_ptr<FloatingPanel> panel_;
    RecordingPanel* panelView_ = nullptr;
    std::unique_ptr<FloatingPanel> countdownWindow_;
    Timers::Token ticker_;
    Timers::Token wait_;
    double banked_ = 0;
    std::optional<double> stretchStart_;
    bool ended_ = false;
    int countdownFrom_;
    std::unique_ptr<RecordingOverlay> overlay_;
    Timers& timers_;
};

} // namespace quillmere

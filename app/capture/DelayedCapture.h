#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quillmere {

class DelayBadge;
class FloatingPanel;
class Preferences;

// The countdown before a delayed area capture: a badge beside the pointer
// counts the seconds down, one a tick, and at zero the capture starts. Main
// thread only.
class DelayedCapture final : public QObject {
public:
    static constexpr double badgeSide = 64;
    // Below and to the right of the pointer.
    static constexpr double pointerGap = 18;

    explicit DelayedCapture(Preferences* preferences = nullptr);
    ~DelayedCapture() override;

    // Starts counting `seconds` (the setting's when none; at least 1); while
    // counting it cancels instead. Nothing starts while the controller is busy.
    void start(std::optional<int> seconds, bool busy);
    void cancel();

    // What the end of the countdown starts.
    std::function<void()> afterDelay;
    // Run instead of afterDelay, when set.
    std::function<void()> afterDelayForTesting;

    bool counting() const { return timer_.isActive(); }
    // The seconds still to wait; 0 when not counting.
    int seconds() const { return counter_; }
    FloatingPanel* panel() const { return panel_.get(); }
    DelayBadge* badge() const { return badge_; }
    void setTickForTesting(std::chrono::milliseconds tick) { tick_ = tick; }

private:
    void tick();
    void followPointer();

    Preferences* preferences_;
    std::unique_ptr<FloatingPanel> panel_;
    DelayBadge* badge_ = nullptr;
    QTimer timer_;
    std::chrono::milliseconds tick_{1000};
    int counter_ = 0;
};

} // namespace quillmere

#pragma once

#include "platform/desktop/Geometry.h"

#include <functional>

namespace quillmere::desktop {

// Middle and other buttons reach neither taps nor monitors.
enum class PointerButton { left, right, middle };

// Observes the pointer wherever it is: its moves (at most 60 a second) and
// the presses of its left and right buttons, in global points (y up).
// Inactive where the session cannot watch the pointer.
class GlobalPointerMonitor {
public:
    using MoveHandler = std::function<void(Point location)>;
    using DownHandler = std::function<void(Point location, PointerButton button)>;

    GlobalPointerMonitor(MoveHandler onMove, DownHandler onDown);
    ~GlobalPointerMonitor();
    GlobalPointerMonitor(const GlobalPointerMonitor&) = delete;
    GlobalPointerMonitor& operator=(const GlobalPointerMonitor&) = delete;

    bool isActive() const { return active_; }
    void moved(Point location) const
    {
        if (onMove_)
            onMove_(location);
    }
    void pressed(Point location, PointerButton button) const
    {
        if (onDown_)
            onDown_(location, button);
    }

private:
    MoveHandler onMove_;
    DownHandler onDown_;
    bool active_ = false;
};

// The buttons held anywhere on the desktop, whichever window has them:
// bit 0 left, bit 1 right, bit 2 middle; 0 when none (or nobody can tell).
unsigned pressedMouseButtons();

} // namespace quillmere::desktop

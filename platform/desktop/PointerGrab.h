#pragma once

class QWidget;

namespace quillmere::desktop {

// Holds the pointer for one of the app's windows while the object lives: on
// X11, presses, releases and moves anywhere reach the app's own windows and
// never another client's, even one stacked above them. Let go when the
// object goes, whichever way it goes. The simulated desktop hands its events
// to the app's windows alone: there is nothing to hold there.
class PointerGrab {
public:
    PointerGrab() = default;
    ~PointerGrab();
    PointerGrab(const PointerGrab&) = delete;
    PointerGrab& operator=(const PointerGrab&) = delete;

    // False when the server refused: the window is not mapped yet, or another
    // client holds the pointer.
    bool take(QWidget& window);
    void release();
    bool held() const { return held_; }

private:
    bool held_ = false;
};

} // namespace quillmere::desktop

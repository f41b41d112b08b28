#pragma once

#include "platform/desktop/KeyEvent.h"

#include <functional>
#include <memory>

namespace quillmere {

namespace desktop {
class EventTap;
}

// The app's one session-wide listener for typing and clicking: key-downs go
// to one handler, left and right mouse-downs to another, the app's own
// marked keys pass unseen, and a tap the session switched off is switched
// on again at once. One instance for the life of the process.
class KeyboardTap {
public:
    using KeyHandler = std::function<bool(const desktop::KeyEvent& event)>;
    using PointerHandler = std::function<void()>;

    KeyboardTap();
    ~KeyboardTap();
    KeyboardTap(const KeyboardTap&) = delete;
    KeyboardTap& operator=(const KeyboardTap&) = delete;

    // Installs the tap unless it runs; true when it runs afterwards. False
    // without the permission or when the session refuses the tap.
    bool start();
    void stop();
    bool isRunning() const { return tap_ != nullptr; }

    // True lets the key-down through, false drops it. Default: passes all.
    KeyHandler onKeyDown = [](const desktop::KeyEvent&) { return true; };
    PointerHandler onPointer = [] {};

    // Where keys only pass the tap as they go (X11), the paste chord is held
    // until onKeyDown has run, so what it writes is what gets pasted.
    void setHoldsPasteShortcut(bool hold);

private:
    bool keyDown(const desktop::KeyEvent& event);
    void holdPasteShortcut();

    std::unique_ptr<desktop::EventTap> tap_;
    bool holdsPaste_ = false;
    // The chord held on the tap now, as key code.
    int heldKeyCode_ = -1;
};

} // namespace quillmere

#pragma once

#include "platform/desktop/Geometry.h"
#include "platform/desktop/KeyEvent.h"

class QWidget;

// Synthetic input posted at the hardware level, as a person's would be.
// Each answers false where the session takes no synthetic input.
namespace quillmere::desktop::events {

// The key arrives with exactly its flags: modifier keys held that it does
// not name are let go around it, the ones it names are pressed.
bool postKey(const KeyEvent& event);
// The key goes to one of this app's own windows, at the end of the queue of
// input still to be handled: on the simulated desktop its event queue, live
// the app's own. False when there is no window.
bool postKeyToWindow(const KeyEvent& event, QWidget* window);

struct MouseEvent {
    enum class Type { moved, leftDown, leftDragged, leftUp, rightDown, rightUp };
    Type type = Type::moved;
    Point location;
    ModifierFlags modifiers = 0;
    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};
bool postMouse(const MouseEvent& event);

// Scrolls what is under the point by a distance in pixels; a positive one
// moves the content towards its end. Wheels move in steps of 40 pixels, so
// the distance is rounded to whole steps, at least one.
bool postScroll(Point location, double pixels);
inline constexpr double pixelsPerWheelStep = 40;

// Moves the pointer there without posting an event.
bool warpPointer(Point location);

} // namespace quillmere::desktop::events

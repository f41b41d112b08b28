#include "platform/desktop/SyntheticEvents.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/QtKeys.h"
#include "platform/desktop/live/LiveInput.h"
#include "platform/desktop/live/NativePoints.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "platform/desktop/sim/SimWindowServer.h"

#include <QPointer>
#include <QWidget>

#include <cmath>

namespace quillmere::desktop::events {

namespace {

live::InputWorker* poster()
{
    live::LiveInput* input = live::LiveInput::shared();
    return input && input->worker().canPost() ? &input->worker() : nullptr;
}

} // namespace

bool postKey(const KeyEvent& event)
{
    if (backend() == Backend::sim) {
        SimDesktop::shared().post(event);
        return true;
    }
    live::InputWorker* worker = poster();
    if (!worker)
        return false;
    worker->postKey(event);
    return true;
}

bool postKeyToWindow(const KeyEvent& event, QWidget* window)
{
    if (!window)
        return false;
    if (backend() == Backend::sim) {
        SimDesktop::shared().post(event, window);
        return true;
    }
    // Queued behind the events already waiting, as a posted key is.
    QMetaObject::invokeMethod(
        window,
        [event, target = QPointer<QWidget>(window)] {
            if (target)
                sendKeyToWindow(*target, event);
        },
        Qt::QueuedConnection);
    return true;
}

bool postMouse(const MouseEvent& event)
{
    if (backend() == Backend::sim) {
        SimDesktop& desktop = SimDesktop::shared();
        desktop.postedMouseEvents.push_back(event);
        desktop.movePointer(event.location);
        desktop.statusBar().mouse(event);
        return true;
    }
    live::InputWorker* worker = poster();
    if (!worker)
        return false;
    const QPoint at = live::nativeFromPoint(event.location);
    using Type = MouseEvent::Type;
    switch (event.type) {
    case Type::moved:
    case Type::leftDragged:
        worker->postMotion(at.x(), at.y());
        break;
    case Type::leftDown:
    case Type::leftUp:
        worker->postButton(at.x(), at.y(), 1, event.type == Type::leftDown, event.modifiers);
        break;
    case Type::rightDown:
    case Type::rightUp:
        worker->postButton(at.x(), at.y(), 3, event.type == Type::rightDown, event.modifiers);
        break;
    }
    return true;
}

bool postScroll(Point location, double pixels)
{
    if (backend() == Backend::sim) {
        SimDesktop& desktop = SimDesktop::shared();
        desktop.postedScrolls.push_back({location, pixels});
        desktop.windowServer().scrollAt(location, pixels);
        return true;
    }
    live::InputWorker* worker = poster();
    if (!worker)
        return false;
    if (pixels == 0 || !std::isfinite(pixels))
        return true;
    const long clicks = std::max(1L, std::lround(std::abs(pixels) / pixelsPerWheelStep));
    const int steps = static_cast<int>(std::min(clicks, 1000L));
    const QPoint at = live::nativeFromPoint(location);
    worker->postWheel(at.x(), at.y(), pixels > 0 ? steps : -steps);
    return true;
}

bool warpPointer(Point location)
{
    if (backend() == Backend::sim) {
        SimDesktop::shared().movePointer(location);
        return true;
    }
    live::InputWorker* worker = poster();
    if (!worker)
        return false;
    const QPoint at = live::nativeFromPoint(location);
    worker->warpPointer(at.x(), at.y());
    return true;
}

} // namespace quillmere::desktop::events

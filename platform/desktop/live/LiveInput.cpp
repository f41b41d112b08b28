#include "platform/desktop/live/LiveInput.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/PointerMonitor.h"
#include "platform/desktop/Session.h"
#include "platform/desktop/live/NativePoints.h"

#include <QGuiApplication>

#include <algorithm>

namespace quillmere::desktop::live {

LiveInput* LiveInput::shared()
{
    static const std::unique_ptr<LiveInput> input = []() -> std::unique_ptr<LiveInput> {
        if (backend() != Backend::live || session::isWayland())
            return nullptr;
        std::unique_ptr<LiveInput> made(new LiveInput);
        // What the input thread reports is handled on the GUI thread.
        if (QCoreApplication* application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        made->worker_ = InputWorker::open(*made);
        if (!made->worker_)
            return nullptr;
        made->keyMap_ = made->worker_->initialKeyMap();
        return made;
    }();
    return input.get();
}

LiveInput::~LiveInput()
{
    worker_.reset(); // nothing reports to this object once it goes
}

void LiveInput::addTap(EventTap* tap)
{
    taps_.insert(taps_.begin(), tap); // the newest tap sits at the head
    updateInterest();
}

void LiveInput::removeTap(EventTap* tap)
{
    std::erase(taps_, tap);
    updateInterest();
}

void LiveInput::addKeyMonitor(GlobalKeyMonitor* monitor)
{
    keyMonitors_.push_back(monitor);
    updateInterest();
}

void LiveInput::removeKeyMonitor(GlobalKeyMonitor* monitor)
{
    std::erase(keyMonitors_, monitor);
    updateInterest();
}

void LiveInput::addPointerMonitor(GlobalPointerMonitor* monitor)
{
    pointerMonitors_.push_back(monitor);
    updateInterest();
}

void LiveInput::removePointerMonitor(GlobalPointerMonitor* monitor)
{
    std::erase(pointerMonitors_, monitor);
    updateInterest();
}

void LiveInput::updateInterest()
{
    const InputInterest interest{
        !taps_.empty() || !keyMonitors_.empty(),
        !taps_.empty() || !pointerMonitors_.empty(),
        !pointerMonitors_.empty(),
    };
    if (interest == interest_)
        return;
    interest_ = interest;
    worker_->setInterest(interest);
}

// Reported on the input thread; handled on this object's thread.

void LiveInput::keyDown(const KeyEvent& event)
{
    QMetaObject::invokeMethod(this, [this, event] { deliverKeyDown(event); }, Qt::QueuedConnection);
}

void LiveInput::heldKeyDown(const KeyEvent& event, std::uint64_t token)
{
    QMetaObject::invokeMethod(this, [this, event, token] {
        worker_->resolveHeldKey(token, deliverHeldKeyDown(event));
    }, Qt::QueuedConnection);
}

void LiveInput::hotKeyPressed(std::uint32_t signature, std::uint32_t id, std::uint32_t time)
{
    QMetaObject::invokeMethod(this, [this, signature, id, time] {
        if (hotKeyHandler_)
            hotKeyHandler_(signature, id, time);
    }, Qt::QueuedConnection);
}

void LiveInput::pointerDown(int x, int y, bool right)
{
    QMetaObject::invokeMethod(this, [this, x, y, right] {
        const Point location = pointFromNative({x, y});
        const std::vector<EventTap*> taps = taps_;
        for (const EventTap* tap : taps)
            if (tap->isEnabled())
                tap->pointerDown();
        const std::vector<GlobalPointerMonitor*> monitors = pointerMonitors_;
        for (const GlobalPointerMonitor* monitor : monitors)
            monitor->pressed(location, right ? PointerButton::right : PointerButton::left);
    }, Qt::QueuedConnection);
}

void LiveInput::pointerMoved(int x, int y)
{
    QMetaObject::invokeMethod(this, [this, x, y] {
        const Point location = pointFromNative({x, y});
        const std::vector<GlobalPointerMonitor*> monitors = pointerMonitors_;
        for (const GlobalPointerMonitor* monitor : monitors)
            monitor->moved(location);
    }, Qt::QueuedConnection);
}

void LiveInput::keyMapChanged(std::shared_ptr<const KeyMap> map)
{
    QMetaObject::invokeMethod(this, [this, map] {
        retired_.push_back(std::move(keyMap_));
        keyMap_ = map;
    }, Qt::QueuedConnection);
}

void LiveInput::deliverKeyDown(const KeyEvent& event)
{
    // Keys cannot be held back here: the taps hear of them as they go.
    const std::vector<EventTap*> taps = taps_;
    for (const EventTap* tap : taps)
        if (tap->isEnabled())
            tap->keyDown(event);
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        return; // the app's own keys are its local monitors' business
    const std::vector<GlobalKeyMonitor*> monitors = keyMonitors_;
    for (const GlobalKeyMonitor* monitor : monitors)
        monitor->deliver(event);
}

bool LiveInput::deliverHeldKeyDown(const KeyEvent& event)
{
    const std::vector<EventTap*> taps = taps_;
    for (const EventTap* tap : taps)
        if (tap->isEnabled() && !tap->keyDown(event))
            return false;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        const std::vector<GlobalKeyMonitor*> monitors = keyMonitors_;
        for (const GlobalKeyMonitor* monitor : monitors)
            monitor->deliver(event);
    }
    return true;
}

} // namespace quillmere::desktop::live

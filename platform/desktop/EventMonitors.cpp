#include "platform/desktop/EventMonitors.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/QtKeys.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quillmere::desktop {

LocalKeyMonitor::LocalKeyMonitor(Handler handler)
    : handler_(std::move(handler))
{
    qApp->installEventFilter(this);
}

LocalKeyMonitor::~LocalKeyMonitor()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool LocalKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int modifiers = key->modifiers().toInt();
    if (type == QEvent::ShortcutOverride) {
        // Seen before any menu key equivalent; a consumed key is kept from
        // the shortcuts and its press that follows is swallowed.
        const bool consumed = handler_(keyEventFromQt(*key), static_cast<QWidget*>(watched)->window());
        asked_ = Asked{watched, key->key(), modifiers, consumed};
        if (consumed)
            key->accept();
        return consumed;
    }
    if (asked_ && asked_->receiver == watched && asked_->key == key->key() && asked_->modifiers == modifiers) {
        const bool consumed = asked_->consumed;
        asked_.reset();
        return consumed;
    }
    asked_.reset();
    return handler_(keyEventFromQt(*key), static_cast<QWidget*>(watched)->window());
}

GlobalKeyMonitor::GlobalKeyMonitor(Handler handler)
    : handler_(std::move(handler))
{
    if (backend() == Backend::sim) {
        SimDesktop::shared().addGlobalMonitor(this);
        active_ = true;
    }
}

GlobalKeyMonitor::~GlobalKeyMonitor()
{
    if (active_)
        SimDesktop::shared().removeGlobalMonitor(this);
}

EventTap::EventTap(KeyHandler onKeyDown, PointerHandler onPointerDown)
    : onKeyDown_(std::move(onKeyDown))
    , onPointerDown_(std::move(onPointerDown))
{
    if (backend() == Backend::sim && SimDesktop::shared().permissions.eventTap) {
        SimDesktop::shared().addTap(this);
        active_ = true;
    }
}

EventTap::~EventTap()
{
    if (active_)
        SimDesktop::shared().removeTap(this);
}

namespace events {

bool postKey(const KeyEvent& event)
{
    if (backend() != Backend::sim)
        return false;
    SimDesktop::shared().post(event);
    return true;
}

} // namespace events

} // namespace quillmere::desktop

#include "platform/desktop/EventMonitors.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/QtKeys.h"
#include "platform/desktop/live/LiveInput.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace quillmere::desktop {

namespace {

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace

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

void LocalKeyMonitor::remove()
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
    if (isModifierKey(key->key()))
        return false; // the platform reports these as flag changes, not key-downs
    const int modifiers = key->modifiers().toInt();
    const bool askedAlready = asked_ && asked_->receiver == watched && asked_->key == key->key()
        && asked_->modifiers == modifiers && asked_->timestamp == key->timestamp();
    if (type == QEvent::ShortcutOverride) {
        // Seen before any menu key equivalent; a consumed key is kept from
        // the shortcuts and its press that follows is swallowed. Qt may offer
        // one press for override more than once.
        const bool consumed = askedAlready
            ? asked_->consumed
            : handler_(keyEventFromQt(*key), static_cast<QWidget*>(watched)->window());
        asked_ = Asked{watched, key->key(), modifiers, key->timestamp(), consumed};
        if (consumed)
            key->accept();
        return consumed;
    }
    if (askedAlready) {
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
    } else if (live::LiveInput* input = live::LiveInput::shared(); input && input->worker().canObserve()) {
        input->addKeyMonitor(this);
        active_ = true;
    }
}

GlobalKeyMonitor::~GlobalKeyMonitor()
{
    if (!active_)
        return;
    if (backend() == Backend::sim)
        SimDesktop::shared().removeGlobalMonitor(this);
    else
        live::LiveInput::shared()->removeKeyMonitor(this);
}

EventTap::EventTap(KeyHandler onKeyDown, PointerHandler onPointerDown)
    : onKeyDown_(std::move(onKeyDown))
    , onPointerDown_(std::move(onPointerDown))
{
    if (backend() == Backend::sim) {
        if (SimDesktop::shared().permissions.eventTap) {
            SimDesktop::shared().addTap(this);
            active_ = true;
        }
    } else if (live::LiveInput* input = live::LiveInput::shared(); input && input->worker().canObserve()) {
        input->addTap(this);
        active_ = true;
    }
}

EventTap::~EventTap()
{
    if (!active_)
        return;
    if (backend() == Backend::sim) {
        SimDesktop::shared().removeTap(this);
        return;
    }
    live::LiveInput* input = live::LiveInput::shared();
    input->removeTap(this);
    for (const Chord& chord : held_)
        input->worker().releaseChord(chord.keyCode, chord.modifiers);
}

bool EventTap::holdChord(int keyCode, ModifierFlags modifiers)
{
    if (!active_)
        return false;
    // The simulated session runs every key past the taps first anyway.
    if (backend() == Backend::live && !live::LiveInput::shared()->worker().holdChord(keyCode, modifiers))
        return false;
    held_.push_back({keyCode, modifiers});
    return true;
}

void EventTap::releaseChord(int keyCode, ModifierFlags modifiers)
{
    const auto held = std::find_if(held_.begin(), held_.end(), [&](const Chord& chord) {
        return chord.keyCode == keyCode && chord.modifiers == modifiers;
    });
    if (held == held_.end())
        return;
    held_.erase(held);
    if (backend() == Backend::live)
        live::LiveInput::shared()->worker().releaseChord(keyCode, modifiers);
}

void EventTap::disable(Notice notice)
{
    enabled_ = false;
    if (onNotice_)
        onNotice_(notice);
}

} // namespace quillmere::desktop

#include "app/clipboard/KeyboardTap.h"

#include "app/clipboard/Paster.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/VirtualKeys.h"

#include <QCoreApplication>
#include <QThread>

namespace quillmere {

using namespace desktop;

KeyboardTap::KeyboardTap() = default;

KeyboardTap::~KeyboardTap() = default;

bool KeyboardTap::start()
{
    if (tap_)
        return true;
    if (!Permissions::shared().accessibilityTrusted() && !Paster::canMakeEventTap())
        return false;
    // The handlers are looked up at each event, so they may be replaced
    // while the tap runs.
    auto tap = std::make_unique<EventTap>([this](const KeyEvent& event) { return keyDown(event); },
                                          [this] { onPointer(); });
    if (!tap->isActive())
        return false;
    tap->setNoticeHandler([raw = tap.get()](EventTap::Notice) { raw->setEnabled(true); });
    tap_ = std::move(tap);
    holdPasteShortcut();
    return true;
}

void KeyboardTap::stop()
{
    tap_.reset(); // releases any held chord with it
    heldKeyCode_ = -1;
}

void KeyboardTap::setHoldsPasteShortcut(bool hold)
{
    if (hold == holdsPaste_)
        return;
    holdsPaste_ = hold;
    if (!tap_)
        return;
    if (!hold && heldKeyCode_ >= 0) {
        tap_->releaseChord(heldKeyCode_, modifier::command);
        heldKeyCode_ = -1;
    }
    holdPasteShortcut();
}

void KeyboardTap::holdPasteShortcut()
{
    if (!tap_ || !holdsPaste_ || heldKeyCode_ >= 0)
        return;
    const int keyCode = Paster::pasteKeyCode(KeyboardLayout::current());
    // Another client holding the chord leaves it observed only.
    if (tap_->holdChord(keyCode, modifier::command))
        heldKeyCode_ = keyCode;
}

bool KeyboardTap::keyDown(const KeyEvent& event)
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (event.carriesOwnMark())
        return true;
    return onKeyDown(event);
}

} // namespace quillmere

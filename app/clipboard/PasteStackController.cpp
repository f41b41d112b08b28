#include "app/clipboard/PasteStackController.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/PasteStackHUD.h"
#include "app/clipboard/Paster.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Screens.h"

#include <QTimer>

namespace quillmere {

using namespace desktop;

PasteStackController::PasteStackController(ClipboardService& service, Preferences& preferences, QObject* parent)
    : QObject(parent)
    , service_(service)
    , preferences_(preferences)
{
}

PasteStackController::~PasteStackController()
{
    closeHud();
}

void PasteStackController::start(bool showing)
{
    if (active_)
        return;
    stack_ = PasteStack(preferences_.pasteStackReversed() ? PasteStack::Order::reversed : PasteStack::Order::inOrder);
    pasted_ = 0;
    active_ = true;
    emit stackChanged();
    emit activeChanged(true);
    if (showing)
        showHud();
    if (!Permissions::shared().accessibilityTrusted() && !Paster::canMakeEventTap()) {
        // The toast says what is missing; a second one from the request would hide it.
        Toast::show(L("Allow Accessibility so ⌘V can paste the stack"), QStringLiteral("hand.raised"));
        Permissions::shared().promptForAccessibility();
    }
}

void PasteStackController::stop()
{
    const bool wasActive = active_;
    active_ = false;
    stack_.clear();
    closeHud();
    emit stackChanged();
    if (wasActive)
        emit activeChanged(false);
}

bool PasteStackController::pasteShortcut()
{
    if (!active_ || stack_.isEmpty())
        return false;
    // Entries deleted since they were queued are skipped.
    while (const auto id = stack_.next()) {
        if (const auto item = service_.store().item(*id)) {
            service_.copyToPasteboard(*item, false);
            ++pasted_;
            break;
        }
    }
    emit stackChanged();
    if (stack_.isEmpty())
        QTimer::singleShot(endDelay, Qt::PreciseTimer, this, [this] { endWhenStillEmpty(); });
    return true;
}

void PasteStackController::endWhenStillEmpty()
{
    // A copy made in the meantime keeps the mode on.
    if (!active_ || !stack_.isEmpty())
        return;
    Toast::show(L("Pasted all %d", pasted_), QStringLiteral("square.stack.3d.up"));
    stop();
}

void PasteStackController::recorded(std::int64_t id)
{
    if (!active_)
        return;
    stack_.push(id);
    emit stackChanged();
}

void PasteStackController::showHud()
{
    closeHud();
    auto* panel = new FloatingPanel(hudSize);
    panel->setLevel(FloatingPanel::statusLevel);
    panel->setContentView(new PasteStackHUD(*this));
    std::optional<Screen> screen = screens::underPointer();
    if (!screen) {
        const std::vector<Screen> all = screens::all();
        if (!all.empty())
            screen = all.front();
    }
    if (screen) {
        const desktop::Rect visible = screen->visibleFrame;
        panel->setFrameOrigin({visible.midX() - hudSize.width() / 2.0,
                               visible.maxY() - hudSize.height() - hudTopMargin});
    }
    panel->orderFrontRegardless();
    hud_ = panel;
}

FloatingPanel* PasteStackController::hud() const
{
    return hud_.data();
}

void PasteStackController::closeHud()
{
    if (!hud_)
        return;
    hud_->orderOut();
    hud_->deleteLater();
    hud_ = nullptr;
}

} // namespace quillmere

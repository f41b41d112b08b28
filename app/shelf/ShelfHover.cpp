#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardService.h"
#include "app/kit/ShelfPanel.h"
#include "app/shelf/ShelfController.h"
#include "platform/desktop/MenuBarExtras.h"
#include "platform/desktop/PointerMonitor.h"
#include "platform/desktop/StatusBar.h"
#include "platform/foundation/Log.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

constexpr double restSeconds = 0.28;
constexpr double leaveSeconds = 0.45;
// Beside a notch, and each way from the middle of a screen without one.
constexpr double notchSlack = 6;
constexpr double notchlessReach = 120;

// Any window's press counts, not only ours. Asking costs a trip to the
// window server, so the callers ask last.
bool buttonPressed()
{
    return desktop::pressedMouseButtons() != 0;
}

} // namespace

bool ShelfController::inHotZone(desktop::Point p)
{
    const auto screen = screenAt(p);
    if (!screen)
        return false;
    const desktop::Rect& f = screen->frame;
    const auto notch = desktop::MenuBarExtras::shared().notch(*screen);
    if (!notch)
        return p.y >= f.maxY() - 2 && std::abs(p.x - f.midX()) <= notchlessReach;
    const double menuBar = std::max(f.maxY() - screen->visibleFrame.maxY(), desktop::StatusBar::system().thickness());
    const desktop::Rect zone{{notch->minX() - notchSlack, f.maxY() - menuBar},
                             {notch->size.width + 2 * notchSlack, menuBar}};
    // The rectangle leaves out the top row; over the notch itself it counts.
    return zone.contains(p) || (p.y >= f.maxY() - 1 && p.x >= notch->minX() && p.x <= notch->maxX());
}

desktop::Rect ShelfController::keepRect() const
{
    const ShelfGeometry& geometry = state_.geometry;
    const double height = state_.quickLook()
        ? geometry.quickLookHeight(model_.selected(), model_.service())
        : geometry.menuBar + 300;
    const double width = std::min(1320.0, geometry.screenWidth - 80);
    const desktop::Rect frame = panel_->frame();
    return {{frame.midX() - width / 2 - 30, frame.maxY() - height - 40}, {width + 60, height + 40}};
}

void ShelfController::watchHover()
{
    if (pointerMonitor_)
        return;
    const QPointer<ShelfController> self(this);
    pointerMonitor_ = std::make_unique<desktop::GlobalPointerMonitor>(
        [self](desktop::Point location) {
            if (self)
                self->pointerEvent(false, false, location);
        },
        [self](desktop::Point location, desktop::PointerButton button) {
            if (!self || button != desktop::PointerButton::left)
                return;
            const bool inside = self->panel_->isVisible() && !self->panel_->ignoresMouseEvents()
                && self->panel_->frame().contains(location);
            self->pointerEvent(true, inside);
        });
    if (!pointerMonitor_->isActive())
        logging::app().error("The pointer cannot be watched here; the shelf opens only by its hot key.");
}

void ShelfController::pointerEvent(bool leftDown, bool insidePanel, std::optional<desktop::Point> moved)
{
    if (leftDown) {
        // A press on the shelf itself makes a rested-open shelf stay.
        if (insidePanel)
            openedByHover_ = false;
        hoverTimer_.reset();
        return;
    }
    const desktop::Point location = moved ? *moved : desktop::screens::pointerLocation();
    if (isOpen()) {
        if (openedByHover_)
            watchLeaving(location);
        return;
    }
    if (!preferences_.openShelfOnHover() || !inHotZone(location) || closing_ || buttonPressed()) {
        hoverTimer_.reset();
        return;
    }
    if (otherOwnWindowIsKey()) {
        hoverTimer_.reset();
        return;
    }
    // The wait counts from the first move into the zone.
    if (!hoverTimer_)
        hoverTimer_ = after(restSeconds, [this] { hoverFired(); });
}

bool ShelfController::otherOwnWindowIsKey() const
{
    const QWidget* key = QApplication::activeWindow();
    return desktop::Workspace::shared().isSelfFront() && key && key != panel_.get();
}

void ShelfController::hoverFired()
{
    hoverTimer_.release()->deleteLater();
    if (!preferences_.openShelfOnHover() || !inHotZone(desktop::screens::pointerLocation()) || buttonPressed())
        return;
    if (isOpen() || otherOwnWindowIsKey())
        return;
    show(true);
}

void ShelfController::watchLeaving(desktop::Point location)
{
    const desktop::Rect keep = keepRect();
    if (keep.contains(location)) {
        leaveTimer_.reset();
        return;
    }
    if (leaveTimer_)
        return;
    leaveTimer_ = after(leaveSeconds, [this, keep] {
        leaveTimer_.release()->deleteLater();
        if (openedByHover_ && isOpen() && !keep.contains(desktop::screens::pointerLocation()))
            hide();
    });
}

} // namespace quillmere

#include "app/base/MenuBarClock.h"
#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/Paster.h"
#include "app/kit/DecorativeEffects.h"
#include "app/kit/ShelfPanel.h"
#include "app/shelf/ShelfController.h"
#include "app/shelf/ShelfLooks.h"
#include "core/history/ClipLook.h"
#include "core/history/ClipStore.h"

#include <cmath>

namespace quillmere {

namespace {

// The paste's own change of the history shows no peek.
constexpr double quietAfterPaste = 1.5;
constexpr int orderOutAfterPeekMs = 350;

} // namespace

std::optional<ClipItem> ShelfController::newest() const
{
    return model_.service().store().mostRecentlyUsed();
}

double ShelfController::peekSeconds() const
{
    const double seconds = preferences_.peekSeconds();
    return std::isfinite(seconds) && seconds > 0 ? seconds : defaultPeekSeconds;
}

void ShelfController::historyChanged()
{
    const auto top = newest();
    if (!top) {
        lastTop_.reset();
        return;
    }
    if (!lastTop_) {
        lastTop_ = Seen{top->id, top->used};
        return;
    }
    const bool isNew = top->id != lastTop_->id || top->used > lastTop_->used;
    if (isNew && preferences_.peekOnCopy()) {
        const bool visible = panel_->isVisible();
        const bool open = visible && state_.expanded();
        const bool closingDown = visible && !state_.expanded() && !state_.peek();
        if (!open && !closingDown && MenuBarClock::shared().now() > quietUntil_)
            peek(*top);
    }
    lastTop_ = Seen{top->id, top->used};
}

void ShelfController::peek(const ClipItem& item)
{
    if (state_.expanded())
        return;
    const auto screen = screenUnderPointer();
    if (!screen)
        return;
    state_.motion = !reducedMotion();
    place(*screen);
    panel_->setIgnoresMouseEvents(true);
    if (!panel_->isVisible()) {
        state_.setPeek(std::nullopt);
        panel_->orderFrontRegardless();
    }
    state_.setPeek(item, state_.motion ? ShelfAnimation::spring(0.42, 0.66) : ShelfAnimation::easeOut(0.15));
    peekTimer_ = after(peekSeconds(), [this] { endPeek(); });
}

void ShelfController::endPeek()
{
    if (peekTimer_)
        peekTimer_.release()->deleteLater();
    if (state_.expanded())
        return;
    state_.setPeek(std::nullopt, state_.motion ? ShelfAnimation::spring(0.32, 0.9) : ShelfAnimation::easeIn(0.12));
    MenuBarClock::shared().after(orderOutAfterPeekMs, this, [this] {
        if (state_.expanded() || state_.peek())
            return;
        panel_->orderOut();
        panel_->setIgnoresMouseEvents(false);
    });
}

void ShelfController::paste(const ClipItem& item, bool plain)
{
    if (closing_)
        return;
    quietUntil_ = MenuBarClock::shared().now() + quietAfterPaste;
    model_.putOnPasteboard(item, plain);
    state_.setBurst(ShelfBurst{effects::referenceSeconds(), looks::accent(ClipLook::of(item))});
    state_.setFlying(item.id);
    removeKeyMonitor();
    const bool direct = preferences_.pasteDirectly() && Paster::mayPostKeys() && !dryRun;

    MenuBarClock::shared().after(state_.motion ? 200 : 0, this, [this, direct] {
        panel_->orderOut();
        panel_->setIgnoresMouseEvents(true);
        panel_->orderFrontRegardless();
        const bool handedBack = activatedSelf_;
        handBackFocus();
        hide();
        if (direct)
            MenuBarClock::shared().after(handedBack ? 200 : 50, this, [] { Paster::pasteIntoFrontApp(); });
    });
}

void ShelfController::deleteSelected()
{
    const auto selected = model_.selected();
    if (!selected)
        return;
    state_.setVanishing(selected->id);
    state_.setBurst(ShelfBurst{effects::referenceSeconds(), QColor::fromRgbF(0.75, 0.75, 0.75, 1)});
    MenuBarClock::shared().after(state_.motion ? 260 : 0, this, [this] {
        model_.deleteSelected();
        state_.setVanishing(std::nullopt);
    });
}

} // namespace quillmere

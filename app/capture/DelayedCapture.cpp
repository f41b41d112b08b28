#include "app/capture/DelayedCapture.h"

#include "app/base/Preferences.h"
#include "app/capture/DelayBadge.h"
#include "app/kit/FloatingPanel.h"
#include "platform/desktop/Screens.h"

#include <algorithm>

namespace quillmere {

DelayedCapture::DelayedCapture(Preferences* preferences)
    : preferences_(preferences)
{
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

DelayedCapture::~DelayedCapture() = default;

void DelayedCapture::start(std::optional<int> seconds, bool busy)
{
    if (counting()) {
        cancel();
        return;
    }
    if (busy)
        return;
    const Preferences& settings = preferences_ ? *preferences_ : Preferences::shared();
    counter_ = std::max(seconds.value_or(settings.captureDelay()), 1);

    panel_ = std::make_unique<FloatingPanel>(QSize(int(badgeSide), int(badgeSide)));
    panel_->setLevel(FloatingPanel::statusLevel);
    panel_->setIgnoresMouseEvents(true);
    panel_->setHasShadow(false);
    badge_ = new DelayBadge(counter_);
    panel_->setContentView(badge_);
    followPointer();
    panel_->orderFrontRegardless();
    timer_.start(tick_);
}

void DelayedCapture::cancel()
{
    timer_.stop();
    if (panel_)
        panel_->orderOut();
    badge_ = nullptr;
    panel_.reset();
    counter_ = 0;
}

void DelayedCapture::tick()
{
    --counter_;
    if (badge_)
        badge_->setSeconds(counter_, int(tick_.count()));
    followPointer();
    if (counter_ >= 1)
        return;
    cancel();
    if (afterDelayForTesting)
        afterDelayForTesting();
    else if (afterDelay)
        afterDelay();
}

void DelayedCapture::followPointer()
{
    if (!panel_)
        return;
    const desktop::Point pointer = desktop::screens::pointerLocation();
    panel_->setFrameOrigin({pointer.x + pointerGap, pointer.y - badgeSide - pointerGap});
}

} // namespace quillmere

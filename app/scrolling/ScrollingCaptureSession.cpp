#include "app/scrolling/ScrollingCaptureSession.h"

#include "app/clipboard/Paster.h"
#include "app/kit/FloatingPanel.h"
#include "app/scrolling/ScrollBorderView.h"
#include "app/scrolling/ScrollingCapturePanel.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/SyntheticEvents.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/WindowTraits.h"

#include <QPointer>

#include <cmath>
#include <limits>

namespace quillmere {

namespace {

using namespace std::chrono_literals;
using Outcome = ScrollStitcher::Outcome;

// The border window reaches this far beyond the area on every side.
constexpr double borderMargin = 4;
constexpr double panelGap = 12;
constexpr double screenInset = 8;

constexpr auto afterNothingNew = 60ms;
constexpr auto afterScroll = 120ms;
constexpr auto betweenPolls = 80ms;
constexpr int maxPolls = 12;
constexpr int stillStepsToStop = 3;
constexpr int lostStepsToStop = 6;

} // namespace

ScrollingCaptureSession::ScrollingCaptureSession(desktop::Screen screen, Rect rect, desktop::FrameSource source,
    Completion completion, Timers& timers)
    : screen_(std::move(screen))
    , rect_(rect)
    , source_(std::move(source))
    , completion_(std::move(completion))
    , timers_(timers)
{
}

ScrollingCaptureSession::~ScrollingCaptureSession() = default;

desktop::Rect ScrollingCaptureSession::globalRect() const
{
    return {{screen_.frame.minX() + rect_.minX(), screen_.frame.minY() + rect_.minY()}, {rect_.width(), rect_.height()}};
}

void ScrollingCaptureSession::begin()
{
    showBorder();
    showPanel();
    watchKeys();
    scheduleRound(0ms);
}

void ScrollingCaptureSession::showBorder()
{
    const desktop::Rect area = globalRect();
    const QSize size(int(std::ceil(area.size.width + 2 * borderMargin)), int(std::ceil(area.size.height + 2 * borderMargin)));
    border_ = std::make_unique<FloatingPanel>(size);
    border_->setLevel(FloatingPanel::statusLevel);
    border_->setHasShadow(false);
    border_->setIgnoresMouseEvents(true);
    desktop::markOnAllDesktops(border_.get());
    border_->setContentView(new ScrollBorderView);
    border_->setMask(ScrollBorderView::ringMask(size));
    border_->setFrameOrigin({area.minX() - borderMargin, area.minY() - borderMargin});
    border_->orderFrontRegardless();
}

void ScrollingCaptureSession::showPanel()
{
    QPointer<ScrollingCaptureSession> self(this);
    auto* content = new ScrollingCapturePanel(state_,
        [self] { if (self) self->toggleAutoScroll(); },
        [self] { if (self) self->finish(true); },
        [self] { if (self) self->finish(false); });
    const QSize size = content->sizeHint();
    panel_ = std::make_unique<FloatingPanel>(size);
    panel_->setLevel(FloatingPanel::statusLevel);
    panel_->setHasShadow(true);
    desktop::markOnAllDesktops(panel_.get());
    panel_->setContentView(content);
    panel_->setFrameOrigin(panelOrigin({double(size.width()), double(size.height())}, globalRect(), screen_.visibleFrame));
    panel_->orderFrontRegardless();
}

void ScrollingCaptureSession::watchKeys()
{
    // The monitors go with finish(); their handlers only ask for it.
    QPointer<ScrollingCaptureSession> self(this);
    const auto later = [self](bool keep) {
        if (self)
            QMetaObject::invokeMethod(self.data(), [self, keep] { if (self) self->finish(keep); }, Qt::QueuedConnection);
    };
    localKeys_ = std::make_unique<desktop::LocalKeyMonitor>([later](const desktop::KeyEvent& key, QWidget*) {
        if (!key.isDown())
            return false;
        switch (key.keyCode) {
        case desktop::keycode::returnKey:
        case desktop::keycode::keypadEnter:
            later(true);
            return true;
        case desktop::keycode::escape:
            later(false);
            return true;
        default:
            return false;
        }
    });
    globalKeys_ = std::make_unique<desktop::GlobalKeyMonitor>([later](const desktop::KeyEvent& key) {
        if (key.keyCode == desktop::keycode::escape)
            later(false);
    });
}

void ScrollingCaptureSession::closeWindows()
{
    if (border_)
        border_->orderOut();
    if (panel_)
        panel_->orderOut();
}

std::optional<desktop::Rect> ScrollingCaptureSession::borderFrameForTesting() const
{
    return border_ && border_->isVisible() ? std::optional(border_->frame()) : std::nullopt;
}

std::optional<desktop::Rect> ScrollingCaptureSession::panelFrameForTesting() const
{
    return panel_ && panel_->isVisible() ? std::optional(panel_->frame()) : std::nullopt;
}

desktop::Point ScrollingCaptureSession::panelOrigin(desktop::Size panel, const desktop::Rect& global,
    const desktop::Rect& visible)
{
    double y = global.minY() - panel.height - panelGap;
    if (y < visible.minY()) {
        if (global.maxY() + panelGap + panel.height <= visible.maxY())
            y = global.maxY() + panelGap;
        else
            y = std::max(global.minY() + panelGap, visible.minY() + screenInset);
    }
    double x = std::max(global.midX() - panel.width / 2, visible.minX() + screenInset);
    x = std::min(x, visible.maxX() - panel.width - screenInset);
    return {x, y};
}

void ScrollingCaptureSession::scheduleRound(std::chrono::milliseconds delay)
{
    loop_ = timers_.after(delay, [this] { round(); });
}

void ScrollingCaptureSession::round()
{
    if (ended_)
        return;
    if (state_.autoScrolling()) {
        autoStep();
        return;
    }
    std::optional<Frame> frame;
    if (!takePicture(frame))
        return;
    if (!frame)
        return; // the loop stops; the keys and the panel still end the session
    const bool added = stitcher_->add(*frame) == Outcome::added;
    if (afterAdd())
        return;
    scheduleRound(added ? 0ms : afterNothingNew);
}

std::optional<ScrollingCaptureSession::Frame> ScrollingCaptureSession::capture()
{
    const QImage picture = source_();
    if (ended_ || picture.isNull())
        return std::nullopt;
    if (!stitcher_)
        stitcher_ = std::make_unique<ScrollStitcher>(picture.width(), picture.height(), screen_.backingScale, maxRows);
    if (picture.size() != QSize(stitcher_->width(), stitcher_->height()))
        return std::nullopt; // another scale: the area moved to another screen
    return stitcher_->render(picture);
}

bool ScrollingCaptureSession::takePicture(std::optional<Frame>& frame)
{
    try {
        frame = capture();
        return true;
    } catch (...) {
        fail(std::current_exception());
        return false;
    }
}

bool ScrollingCaptureSession::afterAdd()
{
    if (!stitcher_)
        return false;
    state_.setPoints(int(stitcher_->canvasHeight() / screen_.backingScale));
    state_.setLost(stitcher_->joiner().lost());
    if (!stitcher_->isFull())
        return false;
    state_.setFull(true);
    finish(true);
    return true;
}

void ScrollingCaptureSession::autoStep()
{
    if (!stitcher_) {
        std::optional<Frame> first;
        if (!takePicture(first))
            return;
        if (!first)
            return;
        stitcher_->add(*first);
        if (afterAdd())
            return;
    }
    const double step = autoStepPoints_;
    scroll(step);
    settledFrame([this, step](std::optional<Frame> frame) { afterStep(step, std::move(frame)); });
}

void ScrollingCaptureSession::afterStep(double step, std::optional<Frame> frame)
{
    if (!frame)
        return;
    if (!state_.autoScrolling()) {
        scheduleRound(0ms); // switched off while the content settled
        return;
    }
    switch (stitcher_->add(*frame)) {
    case Outcome::added: {
        stillSteps_ = 0;
        lostSteps_ = 0;
        const auto& canvas = stitcher_->joiner().canvas();
        const double bars = canvas ? (canvas->top() + canvas->bottom()) / screen_.backingScale : 0;
        autoStepPoints_ = std::max(24.0, 0.45 * (rect_.height() - bars));
        break;
    }
    case Outcome::lost:
        if (++lostSteps_ >= lostStepsToStop) {
            finish(true);
            return;
        }
        scroll(-step);
        settledFrame([this, step](std::optional<Frame>) {
            autoStepPoints_ = std::max(12.0, step * 0.5);
            if (!afterAdd())
                scheduleRound(0ms);
        });
        return;
    case Outcome::same:
        if (++stillSteps_ >= stillStepsToStop) {
            finish(true);
            return;
        }
        break;
    }
    if (!afterAdd())
        scheduleRound(0ms);
}

void ScrollingCaptureSession::settledFrame(FrameThen then)
{
    loop_ = timers_.after(afterScroll, [this, then = std::move(then)] {
        std::optional<Frame> frame;
        if (!takePicture(frame))
            return;
        if (!frame) {
            then(std::nullopt);
            return;
        }
        std::vector<std::uint64_t> prints = std::move(frame->prints);
        poll(std::move(prints), 1, then);
    });
}

void ScrollingCaptureSession::poll(std::vector<std::uint64_t> previous, int polls, FrameThen then)
{
    loop_ = timers_.after(betweenPolls,
        [this, previous = std::move(previous), polls, then = std::move(then)] {
            std::optional<Frame> frame;
            if (!takePicture(frame))
                return;
            if (!frame || frame->prints == previous || polls >= maxPolls) {
                then(std::move(frame));
                return;
            }
            poll(frame->prints, polls + 1, then);
        });
}

desktop::Point ScrollingCaptureSession::areaCentre() const
{
    const desktop::Rect area = globalRect();
    return {area.midX(), area.midY()};
}

void ScrollingCaptureSession::scroll(double points)
{
    const double rounded = std::round(points); // halves away from zero
    if (!std::isfinite(rounded) || std::abs(rounded) > double(std::numeric_limits<std::int32_t>::max()))
        return;
    desktop::events::postScroll(areaCentre(), rounded);
}

void ScrollingCaptureSession::toggleAutoScroll()
{
    if (ended_)
        return;
    if (!Paster::mayPostKeys()) {
        Paster::requestPermission();
        return;
    }
    state_.setAutoScrolling(!state_.autoScrolling());
    stillSteps_ = 0;
    lostSteps_ = 0;
    if (state_.autoScrolling()) {
        autoStepPoints_ = std::max(24.0, 0.3 * rect_.height());
        desktop::events::warpPointer(areaCentre());
    }
}

bool ScrollingCaptureSession::end()
{
    if (ended_)
        return false;
    ended_ = true;
    loop_.reset();
    localKeys_.reset();
    globalKeys_.reset();
    return true;
}

void ScrollingCaptureSession::finish(bool keep)
{
    if (!end())
        return;
    if (keep && stitcher_ && !stitcher_->isFull()) {
        // One last picture of where the content came to rest; the windows
        // stay until it is taken.
        last_ = timers_.after(0ms, [this] {
            try {
                const QImage picture = source_();
                if (picture.size() == QSize(stitcher_->width(), stitcher_->height()))
                    if (const auto frame = stitcher_->render(picture))
                        stitcher_->add(*frame);
            } catch (...) {
                // What was stitched is delivered without it.
            }
            closeWindows();
            complete(stitcher_->result());
        });
        return;
    }
    closeWindows();
    complete(keep && stitcher_ ? stitcher_->result() : std::nullopt);
}

void ScrollingCaptureSession::fail(std::exception_ptr failure)
{
    if (!end())
        return;
    closeWindows();
    // What was stitched before the source failed is kept.
    complete(stitcher_ ? stitcher_->result() : std::nullopt, failure);
}

void ScrollingCaptureSession::complete(std::optional<QImage> picture, std::exception_ptr failure)
{
    // The completion may let the session go: nothing is touched after it.
    if (auto completion = std::exchange(completion_, {}))
        completion(std::move(picture), failure);
}

} // namespace quillmere

#include "app/recording/RecordingSession.h"

#include "app/kit/FloatingPanel.h"
#include "app/recording/RecordingOverlay.h"
#include "app/recording/RecordingPanel.h"
#include "app/recording/RecordingWindows.h"

#include <QPointer>

#include <algorithm>

namespace quillmere {

RecordingSession::RecordingSession(desktop::Screen screen, std::optional<desktop::Rect> area, Start start,
    Completion completion, bool gif, int countdownFrom, std::unique_ptr<RecordingOverlay> overlay, Timers& timers)
    : screen_(std::move(screen)), area_(area), start_(std::move(start)), completion_(std::move(completion)),
      state_(gif), countdownFrom_(std::max(0, countdownFrom)), overlay_(std::move(overlay)), timers_(timers)
{
}

RecordingSession::~RecordingSession()
{
    if (!ended_) {
        ended_ = true;
        if (recorder_) {
            try {
                recorder_->stop(false);
            } catch (...) {
            }
        }
    }
    close();
}

void RecordingSession::begin()
{
    if (area_) {
        border_ = makeBorderWindow(*area_, state_);
        border_->orderFrontRegardless();
    }
    showPanel();
    if (countdownFrom_ < 1) {
        startRecording();
        return;
    }
    state_.setCountdown(countdownFrom_);
    showCountdown();
    countDown(countdownFrom_);
}

void RecordingSession::showPanel()
{
    QPointer<RecordingSession> self(this);
    RecordingPanel::Actions actions{
        [self] {
            if (self)
                self->togglePause();
        },
        [self] {
            if (self)
                self->finish(true);
        },
        [self] {
            if (self)
                self->finish(false);
        },
    };
    auto* view = new RecordingPanel(state_, std::move(actions));
    panelView_ = view;
    panel_ = makePanelWindow(view);
    const desktop::Rect frame = panel_->frame();
    panel_->setFrameOrigin(panelOrigin(frame.size, screen_.visibleFrame, area_));
    panel_->orderFrontRegardless();
}

void RecordingSession::showCountdown()
{
    const desktop::Rect on = area_ ? *area_ : screen_.frame;
    countdownWindow_ = makeCountdownWindow(on, state_);
    countdownWindow_->orderFrontRegardless();
}

void RecordingSession::countDown(int n)
{
    if (ended_)
        return;
    if (n < 1) {
        state_.setCountdown(std::nullopt);
        if (countdownWindow_)
            countdownWindow_->orderOut();
        countdownWindow_.reset();
        startRecording();
        return;
    }
    state_.setCountdown(n);
    QPointer<RecordingSession> self(this);
    wait_ = timers_.after(countdownStep, [self, n] {
        if (self)
            self->countDown(n - 1);
    });
}

void RecordingSession::startRecording()
{
    if (ended_)
        return;
    if (overlay_)
        overlay_->start();
    // The overlay must be on screen before the stream is made.
    QPointer<RecordingSession> self(this);
    wait_ = timers_.after(overlayLead, [self] {
        if (self)
            self->launch();
    });
}

void RecordingSession::launch()
{
    if (ended_)
        return;
    std::vector<const QWidget*> letThrough;
    if (overlay_)
        letThrough.push_back(overlay_->window());
    std::unique_ptr<ScreenRecorder> made;
    try {
        made = start_(std::move(letThrough));
        made->start();
    } catch (...) {
        if (made) {
            try {
                made->stop(false);
            } catch (...) {
            }
        }
        fail(std::current_exception());
        return;
    }
    recorder_ = std::move(made);
    QPointer<RecordingSession> self(this);
    // A stream that dies or a full disk ends the recording as Stop does.
    recorder_->setOnStoppedEarly([self] {
        if (self)
            self->finish(true);
    });
    stretchStart_ = timers_.now();
    ticker_ = timers_.every(tickInterval, [self] {
        if (self)
            self->tick();
    });
}

void RecordingSession::tick()
{
    state_.setElapsed(banked_ + (stretchStart_ ? timers_.now() - *stretchStart_ : 0));
}

void RecordingSession::togglePause()
{
    if (!recorder_ || state_.finishing())
        return;
    state_.setPaused(!state_.paused());
    recorder_->setPaused(state_.paused());
    if (state_.paused()) {
        if (stretchStart_)
            banked_ += timers_.now() - *stretchStart_;
        stretchStart_.reset();
    } else {
        stretchStart_ = timers_.now();
    }
    tick();
}

void RecordingSession::finish(bool keep)
{
    if (ended_)
        return;
    ended_ = true;
    ticker_.reset();
    state_.setFinishing(true);
    if (countdownWindow_)
        countdownWindow_->orderOut();
    if (!recorder_) {
        wait_.reset();
        close();
        report({});
        return;
    }
    // A turn of the event loop first, so the panel shows that it is saving.
    QPointer<RecordingSession> self(this);
    wait_ = timers_.after(std::chrono::milliseconds(0), [self, keep] {
        if (!self)
            return;
        Outcome outcome;
        try {
            outcome.movie = self->recorder_->stop(keep);
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        self->close();
        self->report(std::move(outcome));
    });
}

void RecordingSession::fail(std::exception_ptr failure)
{
    ended_ = true;
    ticker_.reset();
    close();
    report({std::nullopt, failure});
}

void RecordingSession::report(Outcome outcome)
{
    // The owner may drop the session from inside the completion.
    if (auto completion = std::exchange(completion_, nullptr))
        completion(std::move(outcome));
}

void RecordingSession::close()
{
    if (overlay_)
        overlay_->stop();
    ticker_.reset();
    for (auto* window : {border_.get(), panel_.get(), countdownWindow_.get()})
        if (window)
            window->orderOut();
    border_.reset();
    panel_.reset();
    panelView_ = nullptr;
    countdownWindow_.reset();
}

std::optional<desktop::Rect> RecordingSession::borderFrameForTesting() const
{
    if (!border_ || !border_->isVisible())
        return std::nullopt;
    return border_->frame();
}

std::optional<desktop::Rect> RecordingSession::panelFrameForTesting() const
{
    if (!panel_ || !panel_->isVisible())
        return std::nullopt;
    return panel_->frame();
}

std::optional<desktop::Rect> RecordingSession::countdownFrameForTesting() const
{
    if (!countdownWindow_ || !countdownWindow_->isVisible())
        return std::nullopt;
    return countdownWindow_->frame();
}

desktop::Point RecordingSession::panelOrigin(desktop::Size size, const desktop::Rect& v, const std::optional<desktop::Rect>& area)
{
    const double w = size.width;
    const double h = size.height;
    if (!area)
        return {v.midX() - w / 2, v.minY() + 24};
    const desktop::Rect& a = *area;
    double x = a.midX() - w / 2;
    if (x < v.minX() + 8)
        x = v.minX() + 8;
    if (x > v.maxX() - w - 8)
        x = v.maxX() - w - 8;
    if (a.minY() - h - 12 >= v.minY())
        return {x, a.minY() - h - 12};
    if (a.maxY() + 12 + h <= v.maxY())
        return {x, a.maxY() + 12};
    return {x, std::max(a.minY() + 12, v.minY() + 8)};
}

} // namespace quillmere

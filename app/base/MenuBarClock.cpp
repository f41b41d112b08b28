#include "app/base/MenuBarClock.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace quillmere {

namespace {

class RealClock final : public MenuBarClock {
public:
    RealClock() { timer_.start(); }
    double now() const override { return static_cast<double>(timer_.nsecsElapsed()) / 1e9; }
    void sleep(int milliseconds) override { QThread::msleep(static_cast<unsigned long>(std::max(0, milliseconds))); }
    void after(int milliseconds, QObject* context, std::function<void()> work) override
    {
        if (context)
            QTimer::singleShot(std::max(0, milliseconds), context, std::move(work));
        else
            QTimer::singleShot(std::max(0, milliseconds), std::move(work));
    }

private:
    QElapsedTimer timer_;
};

MenuBarClock*& installed()
{
    static MenuBarClock* clock = nullptr;
    return clock;
}

} // namespace

MenuBarClock& MenuBarClock::shared()
{
    static RealClock real;
    MenuBarClock* clock = installed();
    return clock ? *clock : real;
}

void MenuBarClock::install(MenuBarClock* clock)
{
    installed() = clock;
}

void ManualMenuBarClock::sleep(int milliseconds)
{
    sleeps_.push_back(milliseconds);
    advance(milliseconds);
}

void ManualMenuBarClock::after(int milliseconds, QObject* context, std::function<void()> work)
{
    pending_.push_back({now_ + std::max(0, milliseconds) / 1000.0, order_++, context, context != nullptr, std::move(work)});
}

void ManualMenuBarClock::advance(int milliseconds)
{
    const double end = now_ + std::max(0, milliseconds) / 1000.0;
    for (;;) {
        auto next = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == pending_.end() || next->due > end + 1e-9)
            break;
        Pending due = std::move(*next);
        pending_.erase(next);
        now_ = std::max(now_, due.due);
        if (!due.hasContext || due.context)
            due.work();
    }
    // Work that slept inside may already have moved time further.
    now_ = std::max(now_, end);
}

} // namespace quillmere

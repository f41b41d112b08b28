#include "app/base/Timers.h"

#include <QTimer>

namespace quillmere {
namespace {

class EventLoopTimers final : public Timers {
public:
    double now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    Token after(std::chrono::milliseconds delay, std::function<void()> then) override
    {
        auto token = std::make_shared<int>(0);
        QTimer::singleShot(delay, [alive = std::weak_ptr<void>(token), then = std::move(then)] {
            if (alive.lock())
                then();
        });
        return token;
    }
};

// Re-arms itself while its first token lives.
struct Repeat : std::enable_shared_from_this<Repeat> {
    Timers* timers;
    std::chrono::milliseconds interval;
    std::function<void()> then;
    Timers::Token next;

    void arm(const std::weak_ptr<void>& owner)
    {
        std::weak_ptr<Repeat> self = weak_from_this();
        next = timers->after(interval, [self, owner] {
            auto repeat = self.lock();
            if (!repeat || !owner.lock())
                return;
            repeat->arm(owner);
            repeat->then();
        });
    }
};

} // namespace

Timers::Token Timers::every(std::chrono::milliseconds interval, std::function<void()> then)
{
    auto repeat = std::make_shared<Repeat>();
    repeat->timers = this;
    repeat->interval = interval;
    repeat->then = std::move(then);
    repeat->arm(repeat);
    return repeat;
}

Timers& Timers::real()
{
    static EventLoopTimers timers;
    return timers;
}

Timers::Token ManualTimers::after(std::chrono::milliseconds delay, std::function<void()> then)
{
    auto token = std::make_shared<int>(0);
    waits_.emplace(std::make_pair(now_ + std::chrono::duration<double>(delay).count(), sequence_++),
        Wait{token, std::move(then)});
    return token;
}

void ManualTimers::advance(std::chrono::milliseconds by)
{
    const double end = now_ + std::chrono::duration<double>(by).count();
    for (;;) {
        auto first = waits_.begin();
        if (first == waits_.end() || first->first.first > end + 1e-9)
            break;
        now_ = std::max(now_, first->first.first);
        Wait wait = std::move(first->second);
        waits_.erase(first);
        if (wait.alive.lock())
            wait.then();
    }
    now_ = end;
}

int ManualTimers::pending() const
{
    int live = 0;
    for (const auto& [due, wait] : waits_)
        live += wait.alive.expired() ? 0 : 1;
    return live;
}

} // namespace quillmere

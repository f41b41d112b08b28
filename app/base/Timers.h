#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace quillmere {

// The waits of a recording or scrolling capture, on the GUI thread. The
// real ones use the event loop's timers; tests hand in ManualTimers and
// move time themselves.
class Timers {
public:
    // Dropping the token cancels the wait.
    using Token = std::shared_ptr<void>;

    virtual ~Timers() = default;
    // Seconds on a monotonic clock.
    virtual double now() const = 0;
    [[nodiscard]] virtual Token after(std::chrono::milliseconds delay, std::function<void()> then) = 0;

    // A wait that calls `then` every `interval` until its token is dropped.
    [[nodiscard]] Token every(std::chrono::milliseconds interval, std::function<void()> then);

    static Timers& real();
};

class ManualTimers final : public Timers {
public:
    double now() const override { return now_; }
    Token after(std::chrono::milliseconds delay, std::function<void()> then) override;
    // Moves the clock on, running each wait that falls due in time order.
    void advance(std::chrono::milliseconds by);
    int pending() const;

private:
    struct Wait {
        std::weak_ptr<void> alive;
        std::function<void()> then;
    };
    double now_ = 1000;
    long long sequence_ = 0;
    std::multimap<std::pair<double, long long>, Wait> waits_;
};

} // namespace quillmere

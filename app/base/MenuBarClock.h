#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace quillmere {

// The one source of "now", of pauses and of delayed work for the menu bar
// tools, so that their waits of up to seconds cost tests nothing: a test
// installs a ManualMenuBarClock and moves time on by hand. Main thread only.
class MenuBarClock {
public:
    virtual ~MenuBarClock() = default;

    static MenuBarClock& shared();
    // Makes `clock` the shared one until it is replaced; null brings back the
    // real clock. The caller keeps ownership.
    static void install(MenuBarClock* clock);

    // Seconds on a monotonic scale.
    virtual double now() const = 0;
    // Blocks for that long.
    virtual void sleep(int milliseconds) = 0;
    // Runs `work` once after that long on the main thread, unless `context`
    // is gone by then.
    virtual void after(int milliseconds, QObject* context, std::function<void()> work) = 0;
};

// Time that moves only when a test says so; a sleep moves it at once.
class ManualMenuBarClock final : public MenuBarClock {
public:
    double now() const override { return now_; }
    void sleep(int milliseconds) override;
    void after(int milliseconds, QObject* context, std::function<void()> work) override;

    // Moves time on, running what falls due in the order it falls due.
    void advance(int milliseconds);
    // Every pause asked for so far, in milliseconds.
    const std::vector<int>& sleeps() const { return sleeps_; }
    std::size_t pending() const { return pending_.size(); }

private:
    struct Pending {
        double due;
        long order;
        QPointer<QObject> context;
        bool hasContext;
        std::function<void()> work;
    };

    double now_ = 1000;
    long order_ = 0;
    std::vector<Pending> pending_;
    std::vector<int> sleeps_;
};

} // namespace quillmere

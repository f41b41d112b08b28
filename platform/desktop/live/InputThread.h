#pragma once

#include "platform/desktop/live/Xcb.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quillmere::desktop::live {

// A thread that owns one X connection: it waits for the connection's events
// and for tasks other threads hand it, and runs timers, all in one loop that
// sleeps while nothing happens. The connection is touched only on this
// thread once it runs. A broken connection ends the thread; tasks still
// queued are dropped, and call() answers nothing from then on.
class InputThread {
public:
    using Clock = std::chrono::steady_clock;
    using EventHandler = std::function<void(const xcb_generic_event_t& event)>;

    InputThread(std::unique_ptr<xcb::Connection> connection, EventHandler onEvent);
    ~InputThread();
    InputThread(const InputThread&) = delete;
    InputThread& operator=(const InputThread&) = delete;

    bool isRunning() const { return running_; }

    // Any thread: runs the task on the thread soon.
    void post(std::function<void()> task);

    // How long call() waits at most for a task to start.
    static constexpr std::chrono::milliseconds callLimit{5000};

    // Any other thread: runs the task on the thread and waits for its
    // answer. Nothing, at once, when the thread has ended or its connection
    // is gone; nothing when the thread ends, or `limit` passes, before the
    // task starts: it then never runs, so it may refer to the caller's
    // locals. A task that has started is waited for; with the connection
    // gone its X requests come back at once.
    template <class R>
    std::optional<R> call(std::function<R()> task, std::chrono::milliseconds limit = callLimit)
    {
        if (!running_ || connection_->broken())
            return std::nullopt;
        auto pending = std::make_shared<PendingCall<R>>();
        post([pending, task = std::move(task)] {
            if (!pending->start())
                return;
            pending->finish(task());
        });
        return pending->await(Clock::now() + limit, [this] { return running_.load(); });
    }

    // On the thread only.
    xcb::Connection& connection() { return *connection_; }
    // Runs the action once at the given time; the id cancels it.
    int addTimer(Clock::time_point due, std::function<void()> action);
    void cancelTimer(int id);

private:
    // One call's way between the caller and the thread.
    template <class R>
    class PendingCall {
    public:
        // On the thread: false when the caller has given up.
        bool start()
        {
            const std::lock_guard lock(mutex_);
            if (stage_ == Stage::givenUp)
                return false;
            stage_ = Stage::running;
            return true;
        }
        void finish(R value)
        {
            {
                const std::lock_guard lock(mutex_);
                value_ = std::move(value);
                stage_ = Stage::done;
            }
            changed_.notify_all();
        }
        // On the caller's thread. The thread's end shows only in `alive`:
        // it is looked at every few milliseconds.
        std::optional<R> await(Clock::time_point deadline, const std::function<bool()>& alive)
        {
            std::unique_lock lock(mutex_);
            while (stage_ != Stage::done) {
                if (stage_ == Stage::queued && (!alive() || Clock::now() >= deadline)) {
                    stage_ = Stage::givenUp;
                    return std::nullopt;
                }
                changed_.wait_for(lock, std::chrono::milliseconds(10));
            }
            return std::move(value_);
        }

    private:
        enum class Stage { queued, running, done, givenUp };
        std::mutex mutex_;
        std::condition_variable changed_;
        Stage stage_ = Stage::queued;
        std::optional<R> value_;
    };

    struct Timer {
        int id;
        Clock::time_point due;
        std::function<void()> action;
    };

    void run(std::stop_token stop);
    void runTasks();
    void runDueTimers();
    void drainEvents();
    int pollTimeoutMs() const;
    void wake() const;

    std::unique_ptr<xcb::Connection> connection_;
    EventHandler onEvent_;
    int wakeFd_ = -1;
    std::atomic<bool> running_ = true;

    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    bool accepting_ = true;

    std::vector<Timer> timers_;
    int nextTimerId_ = 1;

    std::jthread thread_;
};

} // namespace quillmere::desktop::live

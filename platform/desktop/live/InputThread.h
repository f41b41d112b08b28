#pragma once

#include "platform/desktop/live/Xcb.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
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

    // Any other thread: runs the task on the thread and waits for its
    // answer; nothing when the thread has ended.
    template <class R>
    std::optional<R> call(std::function<R()> task)
    {
        auto promise = std::make_shared<std::promise<R>>();
        std::future<R> answer = promise->get_future();
        post([promise, task = std::move(task)] { promise->set_value(task()); });
        try {
            return answer.get();
        } catch (const std::future_error&) {
            return std::nullopt; // dropped unrun: the thread ended
        }
    }

    // On the thread only.
    xcb::Connection& connection() { return *connection_; }
    // Runs the action once at the given time; the id cancels it.
    int addTimer(Clock::time_point due, std::function<void()> action);
    void cancelTimer(int id);

private:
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

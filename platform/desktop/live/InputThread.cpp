#include "platform/desktop/live/InputThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace quillmere::desktop::live {

InputThread::InputThread(std::unique_ptr<xcb::Connection> connection, EventHandler onEvent)
    : connection_(std::move(connection))
    , onEvent_(std::move(onEvent))
    , wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

InputThread::~InputThread()
{
    thread_.request_stop();
    wake();
    if (thread_.joinable())
        thread_.join();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void InputThread::post(std::function<void()> task)
{
    {
        const std::lock_guard lock(tasksMutex_);
        if (!accepting_)
            return; // dropped: a waiting call() sees the thread has ended
        tasks_.push_back(std::move(task));
    }
    wake();
}

int InputThread::addTimer(Clock::time_point due, std::function<void()> action)
{
    const int id = nextTimerId_++;
    timers_.push_back({id, due, std::move(action)});
    return id;
}

void InputThread::cancelTimer(int id)
{
    std::erase_if(timers_, [id](const Timer& timer) { return timer.id == id; });
}

void InputThread::wake() const
{
    if (wakeFd_ < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

void InputThread::run(std::stop_token stop)
{
    const int xcbFd = xcb_get_file_descriptor(connection_->get());
    while (!stop.stop_requested() && !connection_->broken()) {
        runTasks();
        runDueTimers();
        // Replies waited for above may have read events into libxcb's queue,
        // where poll() would not see them.
        drainEvents();
        connection_->flush();
        pollfd fds[2] = {{xcbFd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        ::poll(fds, 2, pollTimeoutMs());
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(wakeFd_, &count, sizeof count);
        }
    }
    running_ = false;
    std::vector<std::function<void()>> dropped;
    {
        const std::lock_guard lock(tasksMutex_);
        accepting_ = false;
        dropped.swap(tasks_);
    }
    // Waiting callers see running_ and give their unrun tasks up.
}

void InputThread::runTasks()
{
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard lock(tasksMutex_);
        batch.swap(tasks_);
    }
    for (auto& task : batch)
        task();
}

void InputThread::runDueTimers()
{
    const auto now = Clock::now();
    std::vector<Timer> due;
    for (auto timer = timers_.begin(); timer != timers_.end();) {
        if (timer->due <= now) {
            due.push_back(std::move(*timer));
            timer = timers_.erase(timer);
        } else {
            ++timer;
        }
    }
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (Timer& timer : due)
        timer.action();
}

void InputThread::drainEvents()
{
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_->get())) {
        const xcb::Reply<xcb_generic_event_t> event(raw);
        onEvent_(*event);
    }
}

int InputThread::pollTimeoutMs() const
{
    if (timers_.empty())
        return -1; // nothing to do until an event or a task comes
    const auto next = std::min_element(timers_.begin(), timers_.end(),
        [](const Timer& a, const Timer& b) { return a.due < b.due; })->due;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
}

} // namespace quillmere::desktop::live

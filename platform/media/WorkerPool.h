#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace quillmere::media {

// A few low-priority threads that run jobs in the order given. A thread is
// started only when a job waits and none is idle, and ends after `idleTime`
// without work, taking its thread-local state (a recognition engine) along;
// `onIdleExit` runs on that thread first, to give back what it held.
// Shutting down (or destroying) runs the jobs still queued, then joins every
// thread; jobs submitted after that run on the caller's thread.
class WorkerPool {
public:
    WorkerPool(int maxThreads, std::chrono::milliseconds idleTime, std::function<void()> onIdleExit = {});
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(std::function<void()> job);
    void shutDown();

    // Runs the function on a worker and blocks the caller until it returns;
    // its exception, if any, reaches the caller.
    template <typename F>
    auto run(F&& function) -> decltype(function());

    int liveThreads() const;

private:
    void work(int id);
    std::vector<std::thread> takeEnded();

    const int maxThreads_;
    const std::chrono::milliseconds idleTime_;
    const std::function<void()> onIdleExit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::map<int, std::thread> threads_;
    std::vector<int> ended_;
    std::size_t idle_ = 0;
    int nextId_ = 0;
    bool stopping_ = false;
};

} // namespace quillmere::media

#include "platform/media/WorkerPool.inl"

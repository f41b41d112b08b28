#include "platform/media/WorkerPool.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quillmere::media {

namespace {

// Linux gives each thread its own nice value: background work yields to the
// interface and to the user's programs.
void lowerPriority()
{
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, tid, 10);
}

} // namespace

WorkerPool::WorkerPool(int maxThreads, std::chrono::milliseconds idleTime, std::function<void()> onIdleExit)
    : maxThreads_(maxThreads < 1 ? 1 : maxThreads), idleTime_(idleTime), onIdleExit_(std::move(onIdleExit))
{
}

WorkerPool::~WorkerPool()
{
    shutDown();
}

void WorkerPool::shutDown()
{
    std::map<int, std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (auto& [id, thread] : threads)
        thread.join();
}

void WorkerPool::submit(std::function<void()> job)
{
    std::vector<std::thread> ended;
    {
        std::unique_lock lock(mutex_);
        if (stopping_) {
            lock.unlock();
            job();
            return;
        }
        jobs_.push_back(std::move(job));
        ended = takeEnded();
        if (jobs_.size() > idle_ && static_cast<int>(threads_.size()) < maxThreads_) {
            const int id = nextId_++;
            threads_.emplace(id, std::thread(&WorkerPool::work, this, id));
        }
    }
    wake_.notify_one();
    for (auto& thread : ended)
        thread.join();
}

int WorkerPool::liveThreads() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(threads_.size() - ended_.size());
}

std::vector<std::thread> WorkerPool::takeEnded()
{
    std::vector<std::thread> ended;
    for (int id : ended_) {
        auto found = threads_.find(id);
        ended.push_back(std::move(found->second));
        threads_.erase(found);
    }
    ended_.clear();
    return ended;
}

void WorkerPool::work(int id)
{
    lowerPriority();
    std::unique_lock lock(mutex_);
    for (;;) {
        if (jobs_.empty()) {
            if (stopping_)
                break;
            ++idle_;
            const bool woken = wake_.wait_for(lock, idleTime_, [&] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (woken)
                continue;
            if (!onIdleExit_)
                break;
            // Not idle while it lets go: a job that comes meanwhile starts
            // another thread or waits for this one, which then stays.
            lock.unlock();
            onIdleExit_();
            lock.lock();
            if (jobs_.empty())
                break;
            continue;
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
    ended_.push_back(id);
}

} // namespace quillmere::media

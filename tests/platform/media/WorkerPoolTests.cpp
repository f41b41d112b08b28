#include "platform/media/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

TEST(WorkerPool, RunsOnALowPriorityThreadAndReturnsTheResult)
{
    media::WorkerPool pool(2, 1min);
    const auto caller = std::this_thread::get_id();
    const auto [worker, nice] = pool.run([] {
        return std::pair{std::this_thread::get_id(), ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)))};
    });
    EXPECT_NE(worker, caller);
    EXPECT_GE(nice, 10);
}

TEST(WorkerPool, PassesExceptionsToTheCaller)
{
    media::WorkerPool pool(1, 1min);
    EXPECT_THROW(pool.run([]() -> int { throw std::runtime_error("no"); }), std::runtime_error);
    EXPECT_EQ(pool.run([] { return 7; }), 7);
}

TEST(WorkerPool, NeverStartsMoreThanItsThreads)
{
    media::WorkerPool pool(2, 1min);
    std::atomic<int> running = 0, most = 0;
    std::vector<std::thread> callers;
    for (int i = 0; i < 6; ++i) {
        callers.emplace_back([&] {
            pool.run([&] {
                const int now = ++running;
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                std::this_thread::sleep_for(30ms);
                --running;
            });
        });
    }
    for (auto& caller : callers)
        caller.join();
    EXPECT_EQ(most.load(), 2);
    EXPECT_LE(pool.liveThreads(), 2);
}

TEST(WorkerPool, IdleThreadsEndAndComeBackForNewWork)
{
    media::WorkerPool pool(2, 50ms);
    thread_local int calls = 0;
    EXPECT_EQ(pool.run([] { return ++calls; }), 1);
    EXPECT_EQ(pool.liveThreads(), 1);
    EXPECT_TRUE(eventually([&] { return pool.liveThreads() == 0; }));
    // A new thread, so its thread-local state starts afresh.
    EXPECT_EQ(pool.run([] { return ++calls; }), 1);
}

TEST(WorkerPool, AnIdleThreadLetsGoOnItsOwnThreadAndStillTakesWorkMeanwhile)
{
    thread_local int held = 0;
    std::atomic<std::thread::id> farewellThread;
    std::atomic<int> heldAtFarewell = -1;
    std::atomic<int> farewells = 0;
    std::atomic<bool> letGo = false;
    media::WorkerPool pool(1, 50ms, [&] {
        farewellThread = std::this_thread::get_id();
        heldAtFarewell = held;
        held = 0;
        ++farewells;
        while (!letGo)
            std::this_thread::sleep_for(1ms);
    });
    const auto worker = pool.run([] {
        held = 5;
        return std::this_thread::get_id();
    });
    ASSERT_TRUE(eventually([&] { return farewells == 1; }));
    EXPECT_EQ(farewellThread.load(), worker);
    EXPECT_EQ(heldAtFarewell.load(), 5);

    // Work that comes while the thread lets go is done, not dropped.
    std::thread release([&] {
        std::this_thread::sleep_for(50ms);
        letGo = true;
    });
    std::promise<int> done;
    auto result = done.get_future();
    pool.submit([&] { done.set_value(held + 1); });
    release.join();
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(result.get(), 1);
    EXPECT_TRUE(eventually([&] { return pool.liveThreads() == 0; }));
    EXPECT_EQ(farewells.load(), 2);
}

} // namespace
} // namespace quillmere

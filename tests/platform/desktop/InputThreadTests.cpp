#include "platform/desktop/live/InputThread.h"
#include "tests/support/LiveX.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

// The X11 input thread's calls on a real X server that goes away: a call
// never waits on a thread that will not answer, and a task given up never
// runs later.

namespace quillmere::desktop::live {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The call's answer and how long it took, made on a thread of its own so
// that a call that never comes back fails the test instead of hanging it.
struct Timed {
    bool returned = false;
    std::optional<int> answer;
    Clock::duration took{};
};

Timed timedCall(InputThread& thread, std::function<int()> task, std::chrono::milliseconds limit = InputThread::callLimit)
{
    auto result = std::make_shared<std::promise<Timed>>();
    std::future<Timed> done = result->get_future();
    std::thread([&thread, task = std::move(task), limit, result] {
        const auto start = Clock::now();
        Timed timed;
        timed.answer = thread.call<int>(task, limit);
        timed.took = Clock::now() - start;
        timed.returned = true;
        result->set_value(timed);
    }).detach();
    if (done.wait_for(10s) != std::future_status::ready)
        return Timed{};
    return done.get();
}

class InputThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        auto connection = xcb::Connection::open(server.display().toLocal8Bit().constData());
        ASSERT_TRUE(connection);
        thread = std::make_unique<InputThread>(std::move(connection), [](const xcb_generic_event_t&) {});
    }
    void TearDown() override { thread.reset(); }

    // Keeps the thread busy for a while, as a slow request would.
    void busyFor(std::chrono::milliseconds time)
    {
        thread->post([time] { std::this_thread::sleep_for(time); });
    }

    testing::XServer server;
    std::unique_ptr<InputThread> thread;
};

TEST_F(InputThreadTest, ATaskNotStartedWithinTheLimitIsGivenUpAndNeverRuns)
{
    EXPECT_EQ(timedCall(*thread, [] { return 7; }).answer, 7);

    std::atomic<bool> ranLate = false;
    busyFor(400ms);
    const Timed late = timedCall(*thread, [&ranLate] { return ranLate = true, 1; }, 50ms);
    ASSERT_TRUE(late.returned);
    EXPECT_FALSE(late.answer);
    EXPECT_LT(late.took, 300ms);
    EXPECT_EQ(timedCall(*thread, [] { return 8; }).answer, 8) << "the thread went on";
    EXPECT_FALSE(ranLate);
}

TEST_F(InputThreadTest, WithTheServerGoneCallsComeBackAtOnce)
{
    // A call waiting behind a busy thread when the server goes…
    busyFor(600ms);
    std::atomic<bool> ran = false;
    auto waiting = std::async(std::launch::async, [&] { return timedCall(*thread, [&ran] { return ran = true, 1; }); });
    std::this_thread::sleep_for(100ms);
    server.kill();
    const Timed first = waiting.get();
    ASSERT_TRUE(first.returned) << "the call waited on a thread that had ended";
    EXPECT_FALSE(first.answer);
    EXPECT_LT(first.took, 2s);
    EXPECT_FALSE(ran);

    // …and every call after it.
    const auto ended = Clock::now() + 3s;
    while (thread->isRunning() && Clock::now() < ended)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(thread->isRunning());
    const Timed later = timedCall(*thread, [] { return 1; });
    ASSERT_TRUE(later.returned) << "the call waited on a thread that had ended";
    EXPECT_FALSE(later.answer);
    EXPECT_LT(later.took, 100ms);
}

} // namespace
} // namespace quillmere::desktop::live

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace quillmere::logging {
namespace {

TEST(Log, CaptureSeesEveryThreadsMessagesWithTheirTags)
{
    const Capture capture;
    constexpr Logger migration("app.quillmere.Quillmere", "Migration");
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([i] { app().error("Could not record a copy: " + std::to_string(i)); });
    for (auto& thread : threads)
        thread.join();
    migration.error("Migration failed (code 3)");

    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.back().subsystem, "app.quillmere.Quillmere");
    EXPECT_EQ(entries.back().category, "Migration");
    EXPECT_EQ(entries.front().subsystem, "app.quillmere");
    EXPECT_EQ(entries.front().level, Level::error);
    EXPECT_TRUE(capture.contains("Could not record a copy: 2"));
    EXPECT_FALSE(capture.contains("Capture failed"));
}

TEST(Log, NothingIsCollectedWithoutACapture)
{
    app().info("before");
    const Capture capture;
    EXPECT_TRUE(capture.entries().empty());
}

} // namespace
} // namespace quillmere::logging

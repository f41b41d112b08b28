#include "StoreFixture.h"

#include <chrono>
#include <thread>

namespace quillmere::testing {
namespace {

using WalCheckpoints = StoreTest;

// Commits only append to the log; the database file itself is brought up to
// date by the background checkpoint, and every commit is readable at once.
TEST_F(WalCheckpoints, AreRunOffTheCommittingThread)
{
    store();
    const auto initial = std::filesystem::file_size(databasePath());
    for (int i = 0; i < 300; ++i)
        addText(std::string(20'000, static_cast<char>('a' + i % 26)) + std::to_string(i), 1000 + i);
    EXPECT_EQ(rawScalar("SELECT COUNT(*) FROM clip"), 300);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::file_size(databasePath()) < initial + 2'000'000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(std::filesystem::file_size(databasePath()), initial + 2'000'000);
    reopen();
    EXPECT_EQ(store().count(), 300);
}

} // namespace
} // namespace quillmere::testing

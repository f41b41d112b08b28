// The server's history reads under load and hostile rows: narrowed searches
// against the full walk, a FIFO database, a huge row, busy locks, previews.
#include "mcp/Access.h"
#include "mcp/McpError.h"

#include "core/history/ClipRules.h"
#include "core/history/ClipStore.h"
#include "core/support/Bitmap.h"
#include "core/support/Dates.h"
#include "core/support/ImageCodec.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

namespace quillmere::mcp {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kAppID = "app.quillmere.Quillmere";

class McpHistoryRows : public ::testing::Test {
protected:
    testing::TempDir folder;
    std::optional<ClipStore> store{std::in_place, folder.path()};
    AccessSettings settings{true, std::map<std::string, std::string>{{"com.example.vault", "skip"}}, std::nullopt};

    nlohmann::ordered_json call(Tool tool, const json& arguments, RowSource source = RowSource::searchTable)
    {
        return Access(settings, source).call(Request::make(tool, arguments), folder.path(), kAppID);
    }

    std::optional<MCPError::Case> failure(Tool tool, const json& arguments)
    {
        try {
            call(tool, arguments);
        } catch (const MCPError& error) {
            return error.kind();
        }
        return std::nullopt;
    }

    void sql(const std::string& statement)
    {
        sqlite::Connection db(folder.path() / "History.sqlite", SQLITE_OPEN_READWRITE);
        std::string error;
        ASSERT_EQ(db.exec(statement, error), SQLITE_OK) << error;
    }
};

// Random rows over a small vocabulary (cases, accents, LIKE's special
// characters, short and wide words), random searches: the narrowed search
// answers row for row as the walk over every row does, on both of its paths
// (few candidates, and more than its budget).
TEST_F(McpHistoryRows, NarrowedSearchesAnswerAsTheFullWalk)
{
    const std::vector<std::string> vocabulary{"Meeting", "meeting", "caf\u00e9", "CAFE", "budget", "100%", "a_b",
        "back\\slash", "x", "ab", "\u9a8c\u8bc1", "\u00fcber", "Stra\u00dfe", "rare", "zq", "notes", "plan",
        "code", "invoice", "release", "\u30c6\u30b9\u30c8", "50%_off"};
    const std::vector<std::optional<std::string>> apps{std::nullopt, std::string("com.example.editor"),
        std::string("com.example.vault"), std::string(kAppID)};
    std::mt19937_64 random(1414);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const double base = dates::now() - 100000;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (auto words = 1 + pick(8); words > 0; --words)
            text += vocabulary[pick(vocabulary.size())] + (pick(3) ? " " : "");
        if (i % 7 == 0)
            text += "common";
        text += " #" + std::to_string(i);
        // Some moments repeat, so that ties meet the limit.
        const double when = base + static_cast<double>(i - i % 3);
        const auto app = apps[pick(apps.size())];
        if (i % 11 == 0) {
            const ClipStore::Bytes png{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)};
            const auto id = store->add(ClipKind::image, "", std::nullopt, png,
                ClipStore::hash(ClipKind::image, std::span<const std::uint8_t>(png)), app, std::nullopt, when).id;
            if (pick(2))
                store->setRecognizedText(id, text);
        } else {
            const auto kind = i % 5 == 0 ? ClipKind::link : ClipKind::text;
            const auto id = store->add(kind, text, std::nullopt, std::nullopt, ClipStore::hash(kind, text), app,
                pick(10) == 0 ? std::optional(1e9) : std::nullopt, when).id;
            if (pick(20) == 0)
                store->setPinned(id, true);
        }
    }

    const Tool tools[] = {Tool::search, Tool::search, Tool::search, Tool::screenshots};
    const char* kinds[] = {"text", "link", "image"};
    int compared = 0;
    for (int q = 0; q < 250; ++q) {
        std::string query;
        for (auto words = 1 + pick(2); words > 0; --words) {
            const auto& word = pick(4) == 0 ? std::string("common") : vocabulary[pick(vocabulary.size())];
            const auto start = pick(word.size());
            query += word.substr(q % 2 ? 0 : start) + " ";
        }
        const auto tool = tools[pick(std::size(tools))];
        json arguments{{"query", query}, {"limit", 1 + static_cast<int>(pick(50))}};
        if (tool == Tool::search && pick(3) == 0)
            arguments["type"] = kinds[pick(3)];
        if (pick(4) == 0)
            arguments["from"] = dates::iso8601(base + static_cast<double>(pick(3000)));
        const auto narrowed = call(tool, arguments);
        const auto walked = call(tool, arguments, RowSource::everyRow);
        ASSERT_EQ(narrowed, walked) << arguments.dump();
        compared += json::parse(walked.at(0).at("text").get<std::string>()).empty() ? 0 : 1;
    }
    EXPECT_GT(compared, 100);
}

TEST_F(McpHistoryRows, RefusesADatabaseThatIsNoRegularFileAtOnce)
{
    store.reset();
    const auto database = folder.path() / "History.sqlite";
    std::filesystem::rename(database, folder.path() / "Saved.sqlite");
    std::filesystem::remove(folder.path() / "History.sqlite-wal");
    std::filesystem::remove(folder.path() / "History.sqlite-shm");
    ASSERT_EQ(::mkfifo(database.c_str(), 0600), 0);
    const auto start = Clock::now();
    EXPECT_EQ(failure(Tool::recent, json::object()), MCPError::Case::unavailable);
    EXPECT_EQ(failure(Tool::search, {{"query", "x"}}), MCPError::Case::unavailable);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));

    std::filesystem::remove(database);
    std::filesystem::create_directory(database);
    EXPECT_EQ(failure(Tool::recent, json::object()), MCPError::Case::unavailable);
}

// A 100 MiB text row is passed over by every tool, quickly; the others are
// still answered.
TEST_F(McpHistoryRows, PassesOverRowsBeyondTheByteBound)
{
    store->add(ClipKind::text, "small aaa note", std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, "small"),
        std::nullopt, std::nullopt, dates::now() - 10);
    const double now = dates::now();
    sql("INSERT INTO clip (id, kind, text, hash, created, used, pinned) VALUES (100, 'text', printf('%.*c', "
        "104857600, 'a'), x'01', " + std::to_string(now) + ", " + std::to_string(now) + ", 1)");
    sql("INSERT INTO clip_fts (rowid, body) VALUES (100, 'aaa')");
    // One letter with a million combining marks: one character, two megabytes.
    std::string marks = "a";
    for (int i = 0; i < 1'100'000; ++i)
        marks += "\xCC\x81";
    store->add(ClipKind::text, marks, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, marks),
        std::nullopt, std::nullopt, now - 5);
    EXPECT_FALSE(ClipRules::isRecordableText(marks));
    EXPECT_TRUE(ClipRules::isRecordableText("small aaa note"));

    const std::pair<Tool, json> calls[] = {
        {Tool::recent, {{"limit", 50}}},
        {Tool::pinned, json::object()},
        {Tool::search, {{"query", "aaa"}}},
        {Tool::search, {{"query", "absent"}}},
        {Tool::screenshots, {{"query", "aaa"}}},
    };
    for (const auto& [tool, arguments] : calls) {
        const auto start = Clock::now();
        const auto content = call(tool, arguments);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << arguments.dump();
        for (const auto& row : json::parse(content.at(0).at("text").get<std::string>()))
            EXPECT_EQ(row["text"], "small aaa note");
    }
    const auto start = Clock::now();
    EXPECT_EQ(failure(Tool::item, {{"id", 100}}), MCPError::Case::missing);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(json::parse(call(Tool::recent, json::object()).at(0).at("text").get<std::string>()).size(), 1u);
}

// Processes opening stores and writing while others read through the
// server: nobody sees a busy failure.
TEST_F(McpHistoryRows, WaitsForOtherProcessesLocks)
{
    store.reset();
    const auto deadline = std::chrono::system_clock::now() + std::chrono::seconds(3);
    const auto writer = [&](int seed) {
        int failures = 0;
        for (int i = 0; std::chrono::system_clock::now() < deadline; ++i) {
            try {
                ClipStore opened(folder.path());
                const auto text = "busy " + std::to_string(seed) + " " + std::to_string(i);
                opened.add(ClipKind::text, text, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, text),
                    std::nullopt, std::nullopt, dates::now());
            } catch (const std::exception&) {
                ++failures;
            }
        }
        return failures;
    };
    const auto reader = [&] {
        int failures = 0;
        while (std::chrono::system_clock::now() < deadline) {
            try {
                call(Tool::recent, {{"limit", 50}});
                call(Tool::search, {{"query", "busy 1"}});
            } catch (const std::exception&) {
                ++failures;
            }
        }
        return failures;
    };
    std::vector<pid_t> children;
    for (int i = 0; i < 5; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(std::min(i < 3 ? writer(i) : reader(), 100));
        children.push_back(child);
    }
    // This process keeps a store open throughout, as the app does.
    ClipStore held(folder.path());
    for (const auto child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "busy failures in a child";
    }
    EXPECT_GT(held.count(), 10);
}

// A small picture's preview needs memory for the picture, not a fixed
// buffer of the largest one allowed.
TEST_F(McpHistoryRows, PreviewsASmallPictureInLittleMemory)
{
    const auto png = image::encodePng(Bitmap(2, 2, {1, 2, 3, 255}));
    const auto id = store->add(ClipKind::image, "", std::nullopt, png, ClipStore::hash(ClipKind::image, png),
        std::string(kAppID), std::nullopt, dates::now()).id;
    store->setRecognizedText(id, "tiny");
    // No thread of the store may be running when the process forks.
    store.reset();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        statm >> pages;
        const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + 32 * 1024 * 1024;
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        try {
            for (int i = 0; i < 5; ++i)
                call(Tool::screenshot, {{"id", id}});
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
} // namespace quillmere::mcp

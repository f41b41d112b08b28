#include "StoreFixture.h"

#include "core/history/PayloadName.h"
#include "core/history/PayloadSweep.h"
#include "core/support/Dates.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace quillmere::testing {
namespace {

constexpr double kOld = 3600;

void writeFile(const std::filesystem::path& path, std::string_view bytes = "x")
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void age(const std::filesystem::path& path, double seconds)
{
    const auto then = static_cast<time_t>(dates::now() - seconds);
    const timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

void ageEverything(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        age(entry.path(), kOld);
}

// Every file in "Payloads" is named by a row, and every row's files exist.
void expectPayloadsMatchRows(const std::filesystem::path& folder)
{
    sqlite::Connection db(folder / "History.sqlite", SQLITE_OPEN_READONLY);
    sqlite::Statement check;
    ASSERT_EQ(db.prepare("PRAGMA integrity_check", check), SQLITE_OK);
    ASSERT_EQ(check.step(), SQLITE_ROW);
    EXPECT_EQ(check.columnText(0), "ok");

    std::set<std::string> named;
    sqlite::Statement rows;
    ASSERT_EQ(db.prepare("SELECT rich, image FROM clip", rows), SQLITE_OK);
    while (rows.step() == SQLITE_ROW) {
        for (const int column : {0, 1}) {
            if (const auto name = rows.columnText(column)) {
                named.insert(*name);
                EXPECT_TRUE(std::filesystem::exists(folder / "Payloads" / *name)) << *name;
            }
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Payloads"))
        EXPECT_TRUE(named.contains(entry.path().filename().string())) << entry.path();
}

// Adds texts with rich payloads and pictures until killed or `count` is done.
[[noreturn]] void addForever(const std::filesystem::path& folder, std::uint64_t seed, int count)
{
    try {
        ClipStore store(folder);
        std::mt19937_64 random(seed);
        std::uniform_int_distribution<std::size_t> size(1000, 400'000);
        for (int i = 0; i < count; ++i) {
            const std::string text = "clip " + std::to_string(seed) + " " + std::to_string(i);
            const ClipStore::Bytes payload(size(random), static_cast<std::uint8_t>(i));
            const bool picture = i % 2 == 0;
            const auto kind = picture ? ClipKind::image : ClipKind::text;
            const auto hash = picture ? ClipStore::hash(kind, std::span<const std::uint8_t>(payload))
                                      : ClipStore::hash(kind, text);
            store.add(kind, picture ? "" : text, picture ? std::nullopt : std::optional(payload),
                      picture ? std::optional(payload) : std::nullopt, hash, std::nullopt, std::nullopt,
                      dates::now());
        }
    } catch (...) {
        ::_exit(2);
    }
    ::_exit(0);
}

class PayloadSweep : public StoreTest {};

TEST_F(PayloadSweep, RemovesOnlyOldUnnamedPayloadsAndTemporaries)
{
    const ClipStore::Bytes bytes{1, 2, 3};
    const auto kept = store().add(ClipKind::text, "rich", bytes, std::nullopt, ClipStore::hash(ClipKind::text, "rich"),
                                  std::nullopt, std::nullopt, dates::now());
    // Closing joins the sweep the open started, which would race the one below.
    store_.reset();
    const auto payloads = folder() / "Payloads";
    const auto outside = dir_.path() / "outside.png";
    writeFile(outside);
    age(outside, kOld);

    struct Case {
        std::string name;
        double age;
        bool removed;
    };
    const Case cases[] = {
        {"20250101-120000-ABCDEF01.png", kOld, true},
        {"20250101-120000-ABCDEF02.rtf", kOld, true},
        {".20250101-120000-ABCDEF03.png.tmp", kOld, true},
        {"20250101-120000-ABCDEF04.png", 10, false},            // a live writer's file
        {".20250101-120000-ABCDEF05.rtf.tmp", 10, false},       // a live writer's temporary
        {"20250101-120000-abcdef06.png", kOld, false},          // not the exact shape
        {"20250101-120000-ABCDEF07.jpg", kOld, false},
        {"notes.png", kOld, false},
        {".something.tmp", kOld, false},
        {"20250101-120000-ABCDEF08.png.tmp", kOld, false},
    };
    for (const auto& c : cases) {
        writeFile(payloads / c.name);
        age(payloads / c.name, c.age);
    }
    age(payloads / *kept.richPath, kOld);
    // A link and a folder with a payload's name are left alone.
    std::filesystem::create_symlink(outside, payloads / "20250101-120000-ABCDEF09.png");
    age(payloads / "20250101-120000-ABCDEF09.png", kOld);
    std::filesystem::create_directory(payloads / "20250101-120000-ABCDEF0A.png");
    age(payloads / "20250101-120000-ABCDEF0A.png", kOld);

    EXPECT_EQ(payload::removeStrays(folder(), dates::now()), 3);
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(payloads / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::exists(payloads / *kept.richPath));
    EXPECT_TRUE(std::filesystem::is_symlink(payloads / "20250101-120000-ABCDEF09.png"));
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::is_directory(payloads / "20250101-120000-ABCDEF0A.png"));
    EXPECT_EQ(payload::removeStrays(folder(), dates::now()), 0);
}

TEST_F(PayloadSweep, RemovesNothingWhenTheRowsCannotBeRead)
{
    store();
    store_.reset();
    const auto stray = folder() / "Payloads" / "20250101-120000-ABCDEF01.png";
    writeFile(stray);
    age(stray, kOld);
    writeFile(databasePath(), "not a database at all, but long enough to be looked at");
    EXPECT_EQ(payload::removeStrays(folder(), dates::now()), 0);
    EXPECT_TRUE(std::filesystem::exists(stray));
}

TEST_F(PayloadSweep, OpeningTheStoreSweepsInTheBackground)
{
    std::filesystem::create_directories(folder() / "Payloads");
    const auto stray = folder() / "Payloads" / "20250101-120000-ABCDEF01.png";
    writeFile(stray);
    age(stray, kOld);
    // The first open of a folder in a process sweeps it; this process never
    // opens it, its child does.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ClipStore opened(folder());
        for (int i = 0; i < 500 && std::filesystem::exists(stray); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::_exit(std::filesystem::exists(stray) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(stray));
}

TEST_F(PayloadSweep, WritersKilledDuringAddsLeaveNothingAfterTheSweep)
{
    store();
    store_.reset();
    std::mt19937_64 random(43);
    std::uniform_int_distribution<int> delay(2, 60);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            addForever(folder(), static_cast<std::uint64_t>(round), 1'000'000);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    ageEverything(folder() / "Payloads");
    payload::removeStrays(folder(), dates::now());
    expectPayloadsMatchRows(folder());
}

TEST_F(PayloadSweep, ALiveWritersFreshFilesSurvive)
{
    store();
    store_.reset();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        addForever(folder(), 99, 60);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0)
        payload::removeStrays(folder(), dates::now());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    expectPayloadsMatchRows(folder());
    EXPECT_EQ(rawScalar("SELECT COUNT(*) FROM clip"), 60);
}

} // namespace
} // namespace quillmere::testing

#include "app/main/FolderCopy.h"
#include "app/main/LegacyMigration.h"
#include "core/history/ClipStore.h"
#include "core/support/Sqlite.h"
#include "platform/foundation/PropertyList.h"
#include "tests/app/main/FolderSnapshot.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <variant>
#include <fstream>
#include <sys/stat.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using LegacyMigration::Failure;
using testing::snapshot;

constexpr const char* kChildVariable = "QUILLMERE_MIGRATION_CHILD";

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Application Support with the earlier product's data and both domains.
struct MigrationFixture {
    testing::TempDir root;
    fs::path support = root.path() / "support";
    fs::path config = root.path() / "config";
    fs::path marlind = support / "Marlind";
    fs::path quillmere = support / "Quillmere";
    std::unique_ptr<UserDefaults> oldDomain;
    std::unique_ptr<UserDefaults> newDomain;
    bool oldAppRunning = false;

    MigrationFixture()
    {
        fs::create_directories(support);
        reopenDomains();
    }

    void reopenDomains()
    {
        oldDomain = std::make_unique<UserDefaults>(std::string(LegacyMigration::oldID), config);
        newDomain = std::make_unique<UserDefaults>(std::string(LegacyMigration::newID), config);
    }

    // A real history with a picture payload, a link and a file of its own mode.
    void makeEarlierData()
    {
        {
            ClipStore store(marlind);
            const std::string text = "Invoice 4,280 USD";
            store.add(ClipKind::text, text, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, text), "com.example.notes", std::nullopt, 1000);
            const ClipStore::Bytes png{0x89, 'P', 'N', 'G', 1, 2, 3};
            store.add(ClipKind::image, "Picture", std::nullopt, png, ClipStore::hash(ClipKind::image, std::span(png)), std::nullopt, std::nullopt, 1001);
        }
        writeFile(marlind / "notes.txt", "kept as it is");
        fs::permissions(marlind / "notes.txt", fs::perms::owner_read | fs::perms::group_read);
        fs::create_symlink("notes.txt", marlind / "latest");
        oldDomain->setInteger("clip.retentionDays", 7);
        oldDomain->setString("app.language", "de");
        oldDomain->setDouble("NSStatusItem Preferred Position MarlindMenuBarToggle", 412);
        oldDomain->setBool("NSStatusItem Visible MarlindMonitor", false);
        oldDomain->setDouble("NSStatusItem Preferred Position SomethingElse", 90);
    }

    bool run(const LegacyMigration::CopyFunction& copy = copyFolderTree)
    {
        return LegacyMigration::run(support, *oldDomain, *newDomain, [this] { return oldAppRunning; }, copy);
    }

    // The failure a run throws; nothing when it succeeds.
    std::optional<Failure> failure(const LegacyMigration::CopyFunction& copy = copyFolderTree)
    {
        try {
            run(copy);
            return std::nullopt;
        } catch (const LegacyMigration::Error& error) {
            return error.failure();
        }
    }

    std::vector<std::string> attemptFolders() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(support))
            if (entry.path().filename().string().starts_with(".quillmere-"))
                names.push_back(entry.path().filename().string());
        return names;
    }

    bool markerSet()
    {
        newDomain->synchronize();
        const auto marker = newDomain->object(LegacyMigration::markerKey);
        return marker && marker->get<bool>() && *marker->get<bool>();
    }
};

TEST(LegacyMigration, MovesTheDataFolderAndPreferencesExactlyOnce)
{
    MigrationFixture f;
    f.makeEarlierData();
    f.newDomain->setInteger("clip.retentionDays", 30);
    const auto before = snapshot(f.marlind);
    const auto oldFile = testing::readFile(f.oldDomain->filePath());

    EXPECT_TRUE(f.run());
    EXPECT_EQ(snapshot(f.quillmere), before);
    EXPECT_EQ(snapshot(f.marlind), before);
    EXPECT_EQ(testing::readFile(f.oldDomain->filePath()), oldFile);
    EXPECT_TRUE(f.attemptFolders().empty());
    {
        ClipStore moved(f.quillmere);
        EXPECT_EQ(moved.count(), 2);
    }

    f.reopenDomains();
    const UserDefaults& now = *f.newDomain;
    EXPECT_TRUE(f.markerSet());
    EXPECT_EQ(now.integerForKey("clip.retentionDays"), 30) << "a setting of ours is never overwritten";
    EXPECT_EQ(now.stringForKey("app.language"), "de");
    EXPECT_EQ(now.doubleForKey("NSStatusItem Preferred Position QuillmereMenuBarToggle"), 412);
    EXPECT_FALSE(now.object("NSStatusItem Preferred Position MarlindMenuBarToggle"));
    EXPECT_TRUE(now.object("NSStatusItem Visible QuillmereMonitor"));
    EXPECT_EQ(now.doubleForKey("NSStatusItem Preferred Position SomethingElse"), 90);

    // Done is done: nothing is looked at again, even a changed folder.
    writeFile(f.marlind / "later.txt", "new");
    const auto after = snapshot(f.quillmere);
    EXPECT_FALSE(f.run());
    EXPECT_EQ(snapshot(f.quillmere), after);
}

TEST(LegacyMigration, PreferenceKeysChangeOnlyForTheStatusItemsAutosaveNames)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"NSStatusItem Preferred Position MarlindMenuBarToggle", "NSStatusItem Preferred Position QuillmereMenuBarToggle"},
        {"NSStatusItem Visible MarlindMenuBarDivider", "NSStatusItem Visible QuillmereMenuBarDivider"},
        {"NSStatusItem Preferred Position MarlindMenuBarAlwaysDivider", "NSStatusItem Preferred Position QuillmereMenuBarAlwaysDivider"},
        {"NSStatusItem Visible MarlindMonitor", "NSStatusItem Visible QuillmereMonitor"},
        {"NSStatusItem Visible marlindMonitor", "NSStatusItem Visible marlindMonitor"},
        {"NSStatusItem Visible MarlindMonitor ", "NSStatusItem Visible MarlindMonitor "},
        {"NSStatusItem Visible MarlindClock", "NSStatusItem Visible MarlindClock"},
        {"clip.retentionDays", "clip.retentionDays"},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(LegacyMigration::preferenceKey(key), expected) << key;
}

TEST(LegacyMigration, TheRenamedKeysOwnValueWinsWhateverTheOrder)
{
    MigrationFixture f;
    // "NSStatusItem Visible MarlindMonitor" sorts before its new name.
    f.oldDomain->setBool("NSStatusItem Visible MarlindMonitor", false);
    f.oldDomain->setBool("NSStatusItem Visible QuillmereMonitor", true);
    EXPECT_TRUE(f.run());
    f.reopenDomains();
    EXPECT_TRUE(f.newDomain->boolForKey("NSStatusItem Visible QuillmereMonitor"));
}

TEST(LegacyMigration, EdgeCasesOfTheFoldersAndDomains)
{
    struct Case {
        const char* name;
        std::function<void(MigrationFixture&)> prepare;
        std::variant<bool, Failure> expected;
        std::function<void(MigrationFixture&)> verify;
    };
    const auto makeFolder = [](const fs::path& path) { fs::create_directories(path); };
    const std::vector<Case> cases{
        {"marker already set",
            [](MigrationFixture& f) {
                f.makeEarlierData();
                f.newDomain->setBool(LegacyMigration::markerKey, true);
            },
            false, [](MigrationFixture& f) { EXPECT_FALSE(fs::exists(f.quillmere)); }},
        {"a marker that is not true counts as none",
            [](MigrationFixture& f) {
                f.makeEarlierData();
                f.newDomain->setInteger(LegacyMigration::markerKey, 1);
            },
            true, [](MigrationFixture& f) { EXPECT_TRUE(fs::exists(f.quillmere / "History.sqlite")); }},
        {"nothing to move",
            [](MigrationFixture&) {},
            false,
            [](MigrationFixture& f) {
                EXPECT_TRUE(f.markerSet());
                EXPECT_FALSE(f.run());
            }},
        {"only the earlier preferences",
            [](MigrationFixture& f) { f.oldDomain->setInteger("clip.maxItems", 50); },
            true, [](MigrationFixture& f) { EXPECT_FALSE(fs::exists(f.quillmere)); }},
        // Nothing would be moved in, so nothing of ours stands in the way.
        {"files of ours without a history and no earlier folder",
            [](MigrationFixture& f) {
                fs::create_directories(f.quillmere / "Watermarks");
                f.oldDomain->setInteger("clip.maxItems", 50);
            },
            true,
            [](MigrationFixture& f) {
                EXPECT_TRUE(fs::is_directory(f.quillmere / "Watermarks"));
                EXPECT_TRUE(f.attemptFolders().empty());
                EXPECT_TRUE(f.markerSet());
                EXPECT_EQ(f.newDomain->integerForKey("clip.maxItems"), 50);
            }},
        {"our history is never replaced",
            [](MigrationFixture& f) {
                f.makeEarlierData();
                ClipStore ours(f.quillmere);
            },
            true,
            [](MigrationFixture& f) {
                ClipStore ours(f.quillmere);
                EXPECT_EQ(ours.count(), 0);
                EXPECT_TRUE(f.markerSet());
            }},
        {"a folder holding only Finder metadata is moved aside",
            [](MigrationFixture& f) {
                f.makeEarlierData();
                fs::create_directories(f.quillmere);
                writeFile(f.quillmere / ".DS_Store", "meta");
            },
            true,
            [](MigrationFixture& f) {
                EXPECT_EQ(snapshot(f.quillmere), snapshot(f.marlind));
                const auto aside = f.attemptFolders();
                ASSERT_EQ(aside.size(), 1u);
                EXPECT_TRUE(aside[0].starts_with(".quillmere-empty-"));
                EXPECT_EQ(testing::readFile(f.support / aside[0] / ".DS_Store"), "meta");
            }},
        {"an empty folder is moved aside too",
            [&](MigrationFixture& f) {
                f.makeEarlierData();
                makeFolder(f.quillmere);
            },
            true, [](MigrationFixture& f) { EXPECT_TRUE(fs::exists(f.quillmere / "History.sqlite")); }},
        {"metadata that is a folder is content",
            [&](MigrationFixture& f) {
                f.makeEarlierData();
                makeFolder(f.quillmere / ".DS_Store");
            },
            Failure::incompleteDestination, {}},
        {"metadata that is a link is content",
            [](MigrationFixture& f) {
                f.makeEarlierData();
                fs::create_directories(f.quillmere);
                fs::create_symlink("/etc/hostname", f.quillmere / ".DS_Store");
            },
            Failure::incompleteDestination, {}},
        {"an empty history file is no history",
            [](MigrationFixture& f) {
                f.makeEarlierData();
                fs::create_directories(f.quillmere);
                writeFile(f.quillmere / "History.sqlite", "");
            },
            Failure::incompleteDestination, {}},
        {"a database without the clip table is no history",
            [](MigrationFixture& f) {
                f.makeEarlierData();
                fs::create_directories(f.quillmere);
                sqlite::Connection other(f.quillmere / "History.sqlite", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                std::string message;
                other.exec("CREATE TABLE notes (id INTEGER)", message);
            },
            Failure::incompleteDestination, {}},
        {"a file named Marlind",
            [](MigrationFixture& f) { writeFile(f.marlind, "not a folder"); },
            Failure::invalidDirectory, {}},
        {"a link named Quillmere",
            [](MigrationFixture& f) {
                f.makeEarlierData();
                fs::create_directories(f.root.path() / "elsewhere");
                fs::create_directory_symlink(f.root.path() / "elsewhere", f.quillmere);
            },
            Failure::invalidDirectory, {}},
        {"Marlind is running",
            [](MigrationFixture& f) {
                f.makeEarlierData();
                f.oldAppRunning = true;
            },
            Failure::oldAppRunning, {}},
        {"an unreadable domain",
            [](MigrationFixture& f) {
                f.makeEarlierData();
                writeFile(f.oldDomain->filePath(), "garbage");
            },
            Failure::preferences, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MigrationFixture f;
        c.prepare(f);
        const auto beforeOld = snapshot(f.marlind);
        const auto beforeNew = snapshot(f.quillmere);
        const auto beforeDomain = testing::readFile(f.newDomain->filePath());
        if (const bool* moved = std::get_if<bool>(&c.expected)) {
            bool result = false;
            EXPECT_NO_THROW(result = f.run());
            EXPECT_EQ(result, *moved);
        } else {
            EXPECT_EQ(f.failure(), std::get<Failure>(c.expected));
            EXPECT_EQ(snapshot(f.quillmere), beforeNew) << "a failure changes nothing of ours";
            EXPECT_EQ(testing::readFile(f.newDomain->filePath()), beforeDomain);
            EXPECT_FALSE(f.markerSet());
        }
        EXPECT_EQ(snapshot(f.marlind), beforeOld) << "the earlier data never changes";
        if (c.verify)
            c.verify(f);
    }
}

TEST(LegacyMigration, MarlindStartingDuringTheCopyLeavesEverythingAsItWas)
{
    MigrationFixture f;
    f.makeEarlierData();
    const auto before = snapshot(f.marlind);
    const auto copyWhileItStarts = [&f](const fs::path& from, const fs::path& to) {
        copyFolderTree(from, to);
        f.oldAppRunning = true;
    };
    EXPECT_EQ(f.failure(copyWhileItStarts), Failure::oldAppRunning);
    EXPECT_FALSE(fs::exists(f.quillmere));
    EXPECT_TRUE(f.attemptFolders().empty());
    EXPECT_EQ(snapshot(f.marlind), before);
}

TEST(LegacyMigration, ACopyFailingHalfWayLeavesNothingAndTheNextStartCompletes)
{
    MigrationFixture f;
    f.makeEarlierData();
    const auto before = snapshot(f.marlind);
    const auto failingCopy = [](const fs::path& from, const fs::path& to) {
        fs::create_directories(to);
        fs::copy_file(from / "History.sqlite", to / "History.sqlite");
        throw std::system_error(ENOSPC, std::generic_category(), "No space left");
    };
    try {
        f.run(failingCopy);
        ADD_FAILURE() << "the copy's error passes through";
    } catch (const std::system_error& error) {
        EXPECT_EQ(LegacyMigration::errorCode(error), ENOSPC);
    }
    EXPECT_FALSE(fs::exists(f.quillmere));
    EXPECT_TRUE(f.attemptFolders().empty());
    EXPECT_FALSE(f.markerSet());
    EXPECT_EQ(snapshot(f.marlind), before);

    EXPECT_TRUE(f.run());
    EXPECT_EQ(snapshot(f.quillmere), before);
}

// One leftover attempt folder, complete with marker and copy.
fs::path makeLeftover(const fs::path& support, const std::string& uuid, const std::string& markerText)
{
    const fs::path folder = support / (".quillmere-" + uuid);
    fs::create_directories(folder / "copy");
    writeFile(folder / "copy" / "History.sqlite", "partial");
    writeFile(folder / ".migration-owner", markerText);
    return folder;
}

TEST(LegacyMigration, OnlyAbandonedCompleteAttemptsAreRemoved)
{
    const std::string uuid = "0F8E5A2C-3B1D-4E6F-9A7B-8C5D2E1F0A3B";
    const std::string owner = "app.quillmere.Quillmere:" + uuid;
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
        bool removed;
    };
    const std::vector<Case> cases{
        {"abandoned", [&](const fs::path& s) { return makeLeftover(s, uuid, owner); }, true},
        {"only its marker", [&](const fs::path& s) {
             const auto folder = makeLeftover(s, uuid, owner);
             fs::remove_all(folder / "copy");
             return folder;
         }, true},
        {"an extra file", [&](const fs::path& s) {
             const auto folder = makeLeftover(s, uuid, owner);
             writeFile(folder / "other", "x");
             return folder;
         }, false},
        {"a marker one character off", [&](const fs::path& s) { return makeLeftover(s, uuid, owner.substr(0, owner.size() - 1) + "C"); }, false},
        {"a marker cut short", [&](const fs::path& s) { return makeLeftover(s, uuid, owner.substr(0, 30)); }, false},
        {"no marker", [&](const fs::path& s) {
             const auto folder = makeLeftover(s, uuid, owner);
             fs::remove(folder / ".migration-owner");
             return folder;
         }, false},
        {"a lower-case name", [&](const fs::path& s) {
             std::string lower = uuid;
             std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
             return makeLeftover(s, lower, "app.quillmere.Quillmere:" + lower);
         }, false},
        {"an empty folder moved aside", [&](const fs::path& s) {
             const auto folder = s / (".quillmere-empty-" + uuid);
             fs::create_directories(folder);
             return folder;
         }, false},
        {"a marker that is a link", [&](const fs::path& s) {
             const auto folder = makeLeftover(s, uuid, owner);
             writeFile(s / "real-marker", owner);
             fs::remove(folder / ".migration-owner");
             fs::create_symlink(s / "real-marker", folder / ".migration-owner");
             return folder;
         }, false},
    };
    for (const Case& c : cases) {
        testing::TempDir support;
        const fs::path folder = c.make(support.path());
        LegacyMigration::removeInterruptedCopies(support.path());
        EXPECT_EQ(!fs::exists(fs::symlink_status(folder)), c.removed) << c.name;
    }
}

TEST(LegacyMigration, AnAttemptWhoseOwnerStillRunsStays)
{
    testing::TempDir support;
    const std::string uuid = "0F8E5A2C-3B1D-4E6F-9A7B-8C5D2E1F0A3B";
    const fs::path folder = makeLeftover(support.path(), uuid, "app.quillmere.Quillmere:" + uuid);
    // Another process holds the marker's lock, as a running migration does.
    QProcess holder;
    holder.start("flock", {"--exclusive", "--no-fork", QString::fromStdString((folder / ".migration-owner").string()),
                              "sh", "-c", "echo locked; exec sleep 30"});
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    LegacyMigration::removeInterruptedCopies(support.path());
    EXPECT_TRUE(fs::exists(folder));
    holder.kill();
    holder.waitForFinished();
    LegacyMigration::removeInterruptedCopies(support.path());
    EXPECT_FALSE(fs::exists(folder));
}

// Runs inside the child that the test below kills in the middle of a copy.
TEST(LegacyMigrationChild, CopiesUntilKilled)
{
    const char* root = std::getenv(kChildVariable);
    if (!root)
        GTEST_SKIP() << "runs as the child of KilledMidCopy";
    const fs::path support = fs::path(root) / "support";
    UserDefaults oldDomain(std::string(LegacyMigration::oldID), fs::path(root) / "config");
    UserDefaults newDomain(std::string(LegacyMigration::newID), fs::path(root) / "config");
    const auto halfCopy = [root](const fs::path& from, const fs::path& to) {
        fs::create_directories(to / "Payloads");
        const std::string database = testing::readFile(from / "History.sqlite");
        writeFile(to / "History.sqlite", database.substr(0, database.size() / 2));
        writeFile(fs::path(root) / "copying", "");
        for (;;)
            ::pause();
    };
    LegacyMigration::run(support, oldDomain, newDomain, [] { return false; }, halfCopy);
}

TEST(LegacyMigration, KilledMidCopyLeavesMarlindAsItWasAndTheNextStartCompletes)
{
    MigrationFixture f;
    f.makeEarlierData();
    const auto before = snapshot(f.marlind);

    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildVariable, QString::fromStdString(f.root.path().string()));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LegacyMigrationChild.CopiesUntilKilled"});
    ASSERT_TRUE(child.waitForStarted());
    QDeadlineTimer deadline(20000);
    while (!fs::exists(f.root.path() / "copying") && !deadline.hasExpired())
        QThread::msleep(10);
    ASSERT_TRUE(fs::exists(f.root.path() / "copying")) << child.readAllStandardOutput().toStdString();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished();

    EXPECT_EQ(f.attemptFolders().size(), 1u) << "the dead attempt's folder stays until the next start";
    EXPECT_FALSE(fs::exists(f.quillmere));
    EXPECT_EQ(snapshot(f.marlind), before);

    f.reopenDomains();
    EXPECT_TRUE(f.run());
    EXPECT_TRUE(f.attemptFolders().empty());
    EXPECT_EQ(snapshot(f.quillmere), before);
    EXPECT_EQ(snapshot(f.marlind), before);
}

TEST(FolderCopy, KeepsLinksModesAndNeverReplacesOnRename)
{
    testing::TempDir root;
    const fs::path source = root.path() / "source";
    fs::create_directories(source / "inner");
    writeFile(source / "inner" / "a.bin", std::string("\0\1\2binary", 9));
    fs::permissions(source / "inner", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(source / "inner" / "a.bin", fs::perms::owner_read);
    fs::create_symlink("inner/a.bin", source / "link");
    fs::create_symlink("/nonexistent/target", source / "dangling");
    ::mkfifo((source / "pipe").c_str(), 0600);

    copyFolderTree(source, root.path() / "copy");
    auto expected = snapshot(source);
    expected.erase("pipe");
    EXPECT_EQ(snapshot(root.path() / "copy"), expected);
    EXPECT_THROW(copyFolderTree(source, root.path() / "copy"), std::system_error) << "the destination must be new";

    fs::create_directories(root.path() / "empty");
    EXPECT_THROW(renameWithoutReplacing(root.path() / "copy", root.path() / "empty"), std::system_error);
    EXPECT_TRUE(fs::exists(root.path() / "copy" / "inner" / "a.bin"));
}

} // namespace
} // namespace quillmere

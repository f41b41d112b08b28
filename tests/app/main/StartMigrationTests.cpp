#include "app/main/FolderCopy.h"
#include "app/main/StartMigration.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/foundation/Log.h"
#include "tests/app/base/AlertAnswer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing::AlertAnswerer;

struct StartFixture {
    testing::TempDir root;
    fs::path support = root.path() / "support";
    UserDefaults oldDomain{std::string(LegacyMigration::oldID), root.path() / "config"};
    UserDefaults newDomain{std::string(LegacyMigration::newID), root.path() / "config"};

    StartFixture() { desktop::SimDesktop::shared().reset(); }

    MigrationSetup setup(std::optional<std::string> identifier = std::string(LegacyMigration::newID))
    {
        MigrationSetup s;
        s.bundleIdentifier = std::move(identifier);
        s.support = support;
        s.oldDomain = &oldDomain;
        s.newDomain = &newDomain;
        s.oldAppRunning = marlindRunning;
        s.copy = copyFolderTree;
        return s;
    }

    void makeEarlierFolder()
    {
        fs::create_directories(support / "Marlind");
        std::ofstream(support / "Marlind" / "History.sqlite") << "data";
    }
};

// What the user saw: message and informative text of each alert.
struct Seen {
    QStringList texts;
    AlertAnswerer answerer{[this](QMessageBox& box) {
        texts << box.text() << box.informativeText();
        AlertAnswerer::clicking("OK")(box);
    }};
};

TEST(StartMigration, RunsOnlyForTheAppsOwnIdentifier)
{
    for (const std::optional<std::string>& identifier : {std::optional<std::string>{}, std::optional<std::string>{"com.example.Other"}}) {
        StartFixture f;
        f.makeEarlierFolder();
        Seen seen;
        EXPECT_TRUE(migrateIfNeeded(f.setup(identifier)));
        EXPECT_FALSE(fs::exists(f.support / "Quillmere"));
        EXPECT_FALSE(f.newDomain.object(LegacyMigration::markerKey));
        EXPECT_EQ(seen.answerer.count(), 0);
    }
}

TEST(StartMigration, AMoveAsksForNoPermissions)
{
    // Keys and screen grabs come with the session, so a moved history has
    // nothing to grant again.
    StartFixture f;
    f.makeEarlierFolder();
    Seen seen;
    EXPECT_TRUE(migrateIfNeeded(f.setup()));
    EXPECT_TRUE(fs::exists(f.support / "Quillmere" / "History.sqlite"));
    EXPECT_TRUE(migrateIfNeeded(f.setup()));
    QApplication::processEvents();
    EXPECT_EQ(seen.answerer.count(), 0) << seen.texts.join(" | ").toStdString();
}

TEST(StartMigration, NothingToMoveShowsNothing)
{
    StartFixture f;
    Seen seen;
    EXPECT_TRUE(migrateIfNeeded(f.setup()));
    EXPECT_EQ(seen.answerer.count(), 0);
    EXPECT_TRUE(f.newDomain.boolForKey(LegacyMigration::markerKey));
}

TEST(StartMigration, FailuresAreLoggedWithTheirCodeAndExplained)
{
    struct Case {
        const char* name;
        std::function<void(StartFixture&)> prepare;
        LegacyMigration::CopyFunction copy;
        int code;
        QString reason;
    };
    const QString storage = "Your original data is unchanged. Check available storage and folder permissions, then reopen Quillmere to retry.";
    const std::vector<Case> cases{
        {"Marlind runs",
            [](StartFixture& f) {
                f.makeEarlierFolder();
                desktop::SimDesktop::shared().addApplication("Marlind", std::string(LegacyMigration::oldID));
            },
            copyFolderTree, 1, "Quit Marlind, then open Quillmere again. Your original data is unchanged."},
        {"our folder holds other files",
            [](StartFixture& f) {
                f.makeEarlierFolder();
                fs::create_directories(f.support / "Quillmere");
                std::ofstream(f.support / "Quillmere" / "notes.txt") << "mine";
            },
            copyFolderTree, 3,
            "The Quillmere folder in Application Support contains files but no readable history. Back up the folder, move it aside, then reopen Quillmere. Your original data is unchanged."},
        {"a file named Marlind",
            [](StartFixture& f) {
                fs::create_directories(f.support);
                std::ofstream(f.support / "Marlind") << "file";
            },
            copyFolderTree, 2, storage},
        {"the disk is full",
            [](StartFixture& f) { f.makeEarlierFolder(); },
            [](const fs::path&, const fs::path&) { throw std::system_error(ENOSPC, std::generic_category(), "full"); },
            ENOSPC, storage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFixture f;
        c.prepare(f);
        Seen seen;
        logging::Capture log;
        MigrationSetup setup = f.setup();
        setup.copy = c.copy;
        EXPECT_FALSE(migrateIfNeeded(setup));
        EXPECT_EQ(seen.texts, (QStringList{"Quillmere could not finish transferring your data.", c.reason}));
        const auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, logging::Level::error);
        EXPECT_EQ(entries[0].subsystem, "app.quillmere.Quillmere");
        EXPECT_EQ(entries[0].category, "Migration");
        EXPECT_EQ(entries[0].message, "Migration failed (code " + std::to_string(c.code) + ")");
        EXPECT_FALSE(f.newDomain.object(LegacyMigration::markerKey));
    }
}

TEST(StartMigration, NoApplicationSupportFolderIsAFailure)
{
    StartFixture f;
    MigrationSetup setup = f.setup();
    setup.support.reset();
    Seen seen;
    EXPECT_FALSE(migrateIfNeeded(setup));
    EXPECT_EQ(seen.texts.value(1), "Your original data is unchanged. Check available storage and folder permissions, then reopen Quillmere to retry.");
}

} // namespace
} // namespace quillmere

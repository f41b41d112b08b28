#include "app/base/AppPaths.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// A data folder of the test's own, under a umask that lets everyone in, so
// only a mode given at creation can keep a folder private.
struct AppPathsTest : ::testing::Test {
    testing::TempDir root;
    testing::ScopedEnv data{"XDG_DATA_HOME", (root.path() / "share").c_str()};
    mode_t savedMask = ::umask(0);
    fs::path folder = AppPaths::dataFolder();

    ~AppPathsTest() override { ::umask(savedMask); }
};

TEST_F(AppPathsTest, FoldersMadeUnderTheDataFolderArePrivateFromTheStart)
{
    ASSERT_EQ(folder, root.path() / "share" / "Quillmere");
    AppPaths::createFolder(folder / "Watermarks");
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "Watermarks"), 0700u);

    AppPaths::createFolder(folder / "Deeper" / "Still");
    EXPECT_EQ(modeOf(folder / "Deeper"), 0700u);
    EXPECT_EQ(modeOf(folder / "Deeper" / "Still"), 0700u);

    // One already there keeps the mode it has.
    fs::create_directory(folder / "Open");
    fs::permissions(folder / "Open", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    AppPaths::createFolder(folder / "Open" / "Inner");
    EXPECT_EQ(modeOf(folder / "Open"), 0750u);
    EXPECT_EQ(modeOf(folder / "Open" / "Inner"), 0700u);
}

TEST_F(AppPathsTest, WhatCannotBeAFolderOfTheDataFolderIsRefused)
{
    AppPaths::createFolder(folder);
    std::ofstream(folder / "Backups") << "a file where the folder belongs";
    EXPECT_THROW(AppPaths::createFolder(folder / "Backups"), std::system_error);
    EXPECT_THROW(AppPaths::createFolder(root.path() / "elsewhere"), std::invalid_argument);
    EXPECT_THROW(AppPaths::createFolder(folder / ".." / "Sibling"), std::invalid_argument);
    EXPECT_FALSE(fs::exists(root.path() / "elsewhere"));
    EXPECT_FALSE(fs::exists(root.path() / "share" / "Sibling"));
}

TEST_F(AppPathsTest, AnOpenDataFolderIsTightenedAndNothingElseIsTouched)
{
    // Missing: nothing is made.
    EXPECT_TRUE(AppPaths::keepDataFolderPrivate());
    EXPECT_FALSE(fs::exists(folder));

    fs::create_directories(folder / "Watermarks");
    fs::permissions(folder, fs::perms::all);
    fs::permissions(folder / "Watermarks", fs::perms::all);
    EXPECT_TRUE(AppPaths::keepDataFolderPrivate());
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "Watermarks"), 0777u) << "closed off by its parent";
    EXPECT_TRUE(AppPaths::keepDataFolderPrivate());
    EXPECT_EQ(modeOf(folder), 0700u);

    // A link the user put there is followed by nothing here.
    fs::rename(folder, root.path() / "moved");
    fs::permissions(root.path() / "moved", fs::perms::all);
    fs::create_directory_symlink(root.path() / "moved", folder);
    EXPECT_TRUE(AppPaths::keepDataFolderPrivate());
    EXPECT_EQ(modeOf(root.path() / "moved"), 0777u);
}

} // namespace
} // namespace quillmere

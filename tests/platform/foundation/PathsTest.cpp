#include "platform/foundation/Paths.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace quillmere {
namespace {

using testing::ScopedEnv;

TEST(Paths, FollowTheXdgVariablesAndTheirDefaults)
{
    const std::filesystem::path home = std::getenv("HOME");
    EXPECT_EQ(paths::applicationSupport(), std::filesystem::path(std::getenv("XDG_DATA_HOME")));
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(paths::applicationSupport(), home / ".local/share");
    }
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/path");
        EXPECT_EQ(paths::applicationSupport(), home / ".local/share") << "relative settings are ignored";
    }
    {
        ScopedEnv tmp("TMPDIR", "/var/tmp");
        EXPECT_EQ(paths::temporary(), "/var/tmp");
    }
    EXPECT_TRUE(paths::executable().has_value());
}

TEST(Paths, TheDesktopComesFromTheEnvironmentThenUserDirsThenHome)
{
    const std::filesystem::path home = std::getenv("HOME");
    const std::filesystem::path config = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(paths::desktop(), std::filesystem::path(std::getenv("XDG_DESKTOP_DIR")));

    ScopedEnv noDesktop("XDG_DESKTOP_DIR", nullptr);
    EXPECT_EQ(paths::desktop(), home / "Desktop");

    std::filesystem::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                                "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    EXPECT_EQ(paths::desktop(), home / "Schreibtisch");
    std::ofstream(config / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"/srv/desk\"\n";
    EXPECT_EQ(paths::desktop(), std::filesystem::path("/srv/desk"));
    std::filesystem::remove(config / "user-dirs.dirs");
}

} // namespace
} // namespace quillmere

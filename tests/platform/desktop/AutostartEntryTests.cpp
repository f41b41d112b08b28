#include "platform/desktop/live/AutostartEntry.h"
#include "tests/support/TestEnvironment.h"

#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace quillmere::desktop {
namespace {

std::string read(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(AutostartEntry, ExecValuesRoundTripEvenForAwkwardPaths)
{
    struct Case {
        std::string program, exec;
    };
    const Case cases[] = {
        {"/opt/Quillmere.app/Contents/MacOS/Quillmere", "/opt/Quillmere.app/Contents/MacOS/Quillmere"},
        {"/home/a b/Quillmere", "\"/home/a b/Quillmere\""},
        {"/home/100%/Q", "/home/100%%/Q"},
        {"/x/$HOME/\"q\"", "\"/x/\\\\$HOME/\\\\\"q\\\\\"\""},
        {"/x/back\\slash", "\"/x/back\\\\\\\\slash\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktopEntryExec(c.program), c.exec) << c.program;
        EXPECT_EQ(desktopEntryProgram(desktopEntryExec(c.program)), c.program);
    }
    EXPECT_EQ(desktopEntryProgram("/usr/bin/other --flag"), "/usr/bin/other");
    EXPECT_EQ(desktopEntryProgram("\"/unterminated"), "");
}

TEST(AutostartEntry, RegistersUnregistersAndKnowsOnlyItsOwnFile)
{
    testing::TempDir dir;
    const auto config = dir.path() / "config";
    const std::filesystem::path program = "/opt/My Apps/Quillmere.app/Contents/MacOS/Quillmere";
    AutostartEntry entry(config, "app.quillmere.Quillmere", "Quillmere", program);
    EXPECT_FALSE(entry.enabled());

    entry.registerApp();
    EXPECT_TRUE(entry.enabled());
    const std::string text = read(entry.file());
    EXPECT_NE(text.find("Type=Application\n"), std::string::npos);
    EXPECT_NE(text.find("Exec=\"/opt/My Apps/Quillmere.app/Contents/MacOS/Quillmere\"\n"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((config / "autostart").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "missing folders are made private";

    // Hidden, or another program's file: not ours being enabled.
    write(entry.file(), text + "Hidden=true\n");
    EXPECT_FALSE(entry.enabled());
    write(entry.file(), "[Desktop Entry]\nType=Application\nExec=/usr/bin/someone-else\n");
    EXPECT_FALSE(entry.enabled());
    entry.unregisterApp();
    EXPECT_TRUE(std::filesystem::exists(entry.file())) << "another program's entry stays";

    // A stale entry of an older place is rewritten by registering.
    entry.registerApp();
    EXPECT_TRUE(entry.enabled());
    entry.unregisterApp();
    EXPECT_FALSE(std::filesystem::exists(entry.file()));
    EXPECT_NO_THROW(entry.unregisterApp());
}

TEST(AutostartEntry, FailuresSayWhyAndChangeNothing)
{
    testing::TempDir dir;
    write(dir.path() / "config", "a file where the folder should be");
    AutostartEntry blocked(dir.path() / "config", "app.quillmere.Quillmere", "Quillmere", "/opt/Q");
    EXPECT_THROW(blocked.registerApp(), LoginItemError);
    EXPECT_FALSE(blocked.enabled());

    AutostartEntry noHome({}, "app.quillmere.Quillmere", "Quillmere", "/opt/Q");
    EXPECT_THROW(noHome.registerApp(), LoginItemError);
    EXPECT_FALSE(noHome.enabled());
}

} // namespace
} // namespace quillmere::desktop

#include "platform/desktop/live/DesktopEntries.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillmere::desktop::live {
namespace {

// Installed applications as a temporary tree of desktop entries.
class DesktopEntriesTest : public ::testing::Test {
protected:
    DesktopEntriesTest()
    {
        write("org.example.Paint.desktop", "Name=Paint\nName[de]=Malen\nIcon=paint\nStartupWMClass=PaintWindow\nExec=paint %U\n");
        write("vendor/tool.desktop", "Name=Tool\nExec=/opt/tool/bin/tool\n");
        write("hidden.desktop", "Name=Hidden\nHidden=true\n");
    }

    void write(const std::string& name, const std::string& body)
    {
        const auto file = data.path() / "applications" / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "[Desktop Entry]\nType=Application\n" << body;
    }

    testing::TempDir data;
    testing::TempDir empty;
    testing::ScopedEnv home{"XDG_DATA_HOME", data.path().c_str()};
    testing::ScopedEnv system{"XDG_DATA_DIRS", empty.path().c_str()};
};

TEST_F(DesktopEntriesTest, FindsAnApplicationByItsIdentifier)
{
    const DesktopEntries entries = DesktopEntries::scan("de_DE");
    struct Case {
        const char* identifier;
        const char* name; // nothing found when null
    };
    const std::vector<Case> cases = {
        {"org.example.Paint", "Malen"},
        {"paintwindow", "Malen"},
        {"PAINTWINDOW", "Malen"},
        {"org.example.paint", nullptr},
        {"vendor-tool", "Tool"},
        {"hidden", nullptr},
        {"", nullptr},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.identifier);
        const auto entry = entries.forIdentifier(each.identifier);
        ASSERT_EQ(entry.has_value(), each.name != nullptr);
        if (entry) {
            EXPECT_EQ(entry->name, each.name);
            EXPECT_EQ(entries.atPath(entry->path)->id, entry->id);
        }
    }
}

TEST_F(DesktopEntriesTest, AnApplicationInstalledLaterIsFoundByANewScan)
{
    EXPECT_FALSE(DesktopEntries::scan("en").forIdentifier("org.example.Later"));
    write("org.example.Later.desktop", "Name=Later\n");
    EXPECT_EQ(DesktopEntries::scan("en").forIdentifier("org.example.Later")->name, "Later");
    EXPECT_EQ(DesktopEntries::folders().first().toStdString(), (data.path() / "applications").string());
}

} // namespace
} // namespace quillmere::desktop::live

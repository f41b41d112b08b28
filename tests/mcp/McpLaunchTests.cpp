#include "mcp/Launch.h"

#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillmere::mcp {
namespace {

namespace fs = std::filesystem;

// A minimal Quillmere bundle in a temporary folder, with a German table.
struct TemporaryBundle {
    testing::TempDir place;
    fs::path contents = place.path() / "Quillmere.app/Contents";

    TemporaryBundle()
    {
        fs::create_directories(contents / "MacOS");
        fs::create_directories(contents / "Resources/en.lproj");
        fs::copy_file(fs::path(QUILLMERE_BUNDLE_DIR) / "Contents/Info.plist", contents / "Info.plist");
        std::ofstream(contents / "Resources/en.lproj/Mcp.strings") << "\"Parse error\" = \"Parse error (en)\";\n";
    }

    fs::path executable() const { return contents / "MacOS/quillmere-mcp"; }

    void germanFolder()
    {
        fs::create_directories(contents / "Resources/de.lproj");
        std::ofstream(contents / "Resources/de.lproj/Mcp.strings") << "\"Parse error\" = \"Analysefehler\";\n";
    }
};

TEST(McpLaunch, TakesMessagesFromTheChosenLanguageFolderOnly)
{
    const testing::ScopedEnv language("LANGUAGE", "en");
    UserDefaults defaults("app.quillmere.Quillmere");
    ASSERT_TRUE(defaults.setString("app.language", "de"));

    TemporaryBundle withFolder;
    withFolder.germanFolder();
    const auto german = prepareLaunch(withFolder.executable());
    ASSERT_TRUE(german);
    EXPECT_EQ(german->language, "de");
    EXPECT_EQ(german->localize("Parse error"), "Analysefehler");

    // A file named like the folder is no folder: the bundle's own tables serve.
    TemporaryBundle withFile;
    std::ofstream(withFile.contents / "Resources/de.lproj") << "not a folder";
    const auto fallback = prepareLaunch(withFile.executable());
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->localize("Parse error"), "Parse error (en)");

    for (const char* unsafe : {"../de", ".", ".."})
        EXPECT_FALSE(isSafeLanguageFolderName(unsafe)) << unsafe;
    defaults.remove("app.language");
}

} // namespace
} // namespace quillmere::mcp

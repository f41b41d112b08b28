#include "app/base/AppPaths.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/selftest/DataFolderTidy.h"
#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// A run that stores a logo through the real store and removes it again, as
// the watermark suite does.
void storeAndRemoveALogo()
{
    QImage logo(8, 8, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    const auto name = WatermarkLogos::store(logo);
    ASSERT_TRUE(name);
    fs::remove(*WatermarkLogos::folder() / *name);
}

TEST(DataFolderTidy, ARunLeavesTheDataFolderAsItFoundIt)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> before;
        std::function<void(const fs::path&)> during;
        std::function<void(const fs::path&)> after;
    };
    const std::vector<Case> cases{
        {"a fresh home", [](const fs::path&) {}, [](const fs::path&) { storeAndRemoveALogo(); },
            [](const fs::path& data) { EXPECT_FALSE(fs::exists(data)); }},
        {"a data folder of the user's",
            [](const fs::path& data) {
                fs::create_directories(data);
                std::ofstream(data / "mine.txt") << "kept";
            },
            [](const fs::path&) { storeAndRemoveALogo(); },
            [](const fs::path& data) {
                EXPECT_EQ(testing::readFile(data / "mine.txt"), "kept");
                EXPECT_FALSE(fs::exists(data / "Watermarks"));
            }},
        {"a logo folder the user had, empty",
            [](const fs::path& data) { fs::create_directories(data / "Watermarks"); },
            [](const fs::path&) { storeAndRemoveALogo(); },
            [](const fs::path& data) { EXPECT_TRUE(fs::is_directory(data / "Watermarks")); }},
        // What came meanwhile (a running copy of the app) is not the run's to remove.
        {"a folder filled meanwhile", [](const fs::path&) {},
            [](const fs::path& data) {
                AppPaths::createFolder(data / "Backups");
                std::ofstream(data / "Backups" / "before-import.quillmereconfig") << "{}";
            },
            [](const fs::path& data) { EXPECT_TRUE(fs::exists(data / "Backups" / "before-import.quillmereconfig")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir root;
        const testing::ScopedEnv home("XDG_DATA_HOME", root.path().c_str());
        const fs::path data = AppPaths::dataFolder();
        c.before(data);
        {
            const SelfTest::DataFolderTidy tidy;
            c.during(data);
        }
        c.after(data);
    }
}

} // namespace
} // namespace quillmere

#include "app/main/OpenedFiles.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(OpenedFiles, ScreenshotsInOrderAndOnlyTheLastSettingsFile)
{
    const auto sorted = OpenedFiles::sort({"/a/First.quillmereconfig", "/a/Shot.quillmere", "/a/notes.txt",
        "/a/Old.MARLIND", "/a/Second.MarlindConfig", "/a/Upper.QUILLMERE", "/a/quillmere", "/a/photo.png"});
    EXPECT_EQ(sorted.screenshots, (std::vector<std::filesystem::path>{"/a/Shot.quillmere", "/a/Old.MARLIND", "/a/Upper.QUILLMERE"}));
    EXPECT_EQ(sorted.settingsFile, std::filesystem::path("/a/Second.MarlindConfig"));

    const auto none = OpenedFiles::sort({"/a/notes.txt"});
    EXPECT_TRUE(none.screenshots.empty());
    EXPECT_FALSE(none.settingsFile);
}

} // namespace
} // namespace quillmere

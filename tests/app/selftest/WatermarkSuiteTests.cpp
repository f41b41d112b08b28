#include "SuiteFixture.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/clipboard/ClipboardService.h"
#include "app/selftest/WatermarkSuite.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

struct WatermarkSuiteFixture : testing::ShellFixture {
    testing::TempDir work;
    LineRecorder recorder;

    WatermarkSuiteFixture()
    {
        desktop::SimDesktop::shared().reset();
        testing::seedUser(start());
    }

    WatermarkSelfTest::Rig rig(bool windows)
    {
        WatermarkSelfTest::Rig rig = WatermarkSelfTest::Rig::shipped({recorder.sinks(), work.path(), {}});
        rig.windows = windows;
        rig.preferences = preferences.get();
        rig.makeService = [this](std::unique_ptr<ClipStore> store) {
            return std::make_unique<ClipboardService>(std::move(store), *preferences);
        };
        rig.makeController = [this](ClipboardService& service) {
            return std::make_unique<CaptureController>(&service, preferences.get());
        };
        return rig;
    }
};

TEST(WatermarkSuite, EveryRendererCheckPassesAndTheUserIsPutBack)
{
    WatermarkSuiteFixture f;
    const testing::Untouched before(f.dir.path());
    const auto logos = testing::logoFiles();
    WatermarkSelfTest::run(f.rig(false));

    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_EQ(f.recorder.starting("PASS  ").size(), 15u) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  at 3× the words are drawn 1.50× as many pixels tall")) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  a corner mark on a long screenshot is sized by its width (20 px words)"))
        << f.recorder.all();
    EXPECT_EQ(f.recorder.lines.back(), "SKIP  watermark in the editor and on every capture: --no-windows");
    for (const char* name : {"corner-light.png", "corner-dark.png", "corner-3x.png", "tiled-light.png", "tiled-dark.png",
                             "long-tiled.png", "long-corner.png", "logo-text-light.png", "logo-text-dark.png",
                             "backdrop-corner.png", "backdrop-tiled.png", "tiled-light.jpg"})
        EXPECT_TRUE(std::filesystem::exists(f.work.path() / "Watermark" / name)) << name;
    EXPECT_EQ(testing::logoFiles(), logos) << "the stored logo is gone";
    EXPECT_TRUE(before.same());
}

// Editor windows keep their choices in the shared settings, so the windowed
// run is made over those.
TEST(WatermarkSuite, TheEditorAndEveryCaptureMarkWhatTheyShould)
{
    WatermarkSuiteFixture f;
    Preferences& shared = Preferences::shared();
    testing::seedUser(shared);
    const testing::Untouched before(shared.defaults().filePath().parent_path());
    const auto logos = testing::logoFiles();
    WatermarkSelfTest::Rig rig = f.rig(true);
    rig.preferences = &shared;
    rig.makeService = [&shared](std::unique_ptr<ClipStore> store) {
        return std::make_unique<ClipboardService>(std::move(store), shared);
    };
    rig.makeController = [&shared](ClipboardService& service) {
        return std::make_unique<CaptureController>(&service, &shared);
    };
    WatermarkSelfTest::run(rig);
    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    for (const char* line : {"PASS  each of 3 presets gives a different picture",
                             "PASS  switching presets: the watermark draws in at most ",
                             "INFO  whole editor redraw while switching presets: at most ",
                             "PASS  turning the watermark off in the editor gives the screenshot back without it",
                             "PASS  moving the signature to another corner is kept in its preset",
                             "PASS  with a watermark on every screenshot, the copy has it",
                             "PASS  and the history keeps the screenshot without it",
                             "PASS  the editor opens with the automatic watermark on, and one click takes it off",
                             "PASS  a 2880×1620 capture takes "})
        EXPECT_TRUE(f.recorder.has(line)) << line << "\n" << f.recorder.all();
    // Both deliveries were of the same screenshot: the history keeps it once, unmarked.
    EXPECT_EQ(ClipStore(f.work.path() / "WatermarkHistory").items(ClipFilter::image, "", 10).size(), 1u);
    EXPECT_EQ(testing::logoFiles(), logos) << "the logo preset's logo is gone";
    EXPECT_TRUE(before.same()) << "watermark and capture settings and the pasteboard as they were";
}

TEST(WatermarkSuite, ARendererThatDrawsNothingFailsEveryMarkCheck)
{
    WatermarkSuiteFixture f;
    const testing::Untouched before(f.dir.path());
    WatermarkSelfTest::Rig rig = f.rig(false);
    rig.compose = [](const QImage& picture, const std::optional<Backdrop>&, const Watermark&, const WatermarkContext&,
                     double) { return std::optional<QImage>(picture); };
    WatermarkSelfTest::run(rig);
    for (const char* failure : {"FAIL  corner signature on a light screenshot", "FAIL  pattern on a light screenshot",
                                "FAIL  the pattern covers all 15 bands",
                                "FAIL  with a background the corner signature sits in the padding",
                                "FAIL  a pattern stays on the screenshot", "FAIL  as JPEG the picture keeps its size"})
        EXPECT_TRUE(f.recorder.has(failure)) << failure << "\n" << f.recorder.all();
    EXPECT_TRUE(before.same());
}

} // namespace
} // namespace quillmere

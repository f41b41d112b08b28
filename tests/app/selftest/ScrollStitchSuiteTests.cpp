#include "SuiteFixture.h"

#include "app/scrolling/ScrollStitcher.h"
#include "app/selftest/ScrollStitchSuite.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quillmere {
namespace {

using testing::LineRecorder;

SelfTest::ScrollStitchRig rigFor(LineRecorder& recorder)
{
    return SelfTest::ScrollStitchRig::shipped({recorder.sinks(), {}, {}});
}

TEST(ScrollStitchSuite, JoinsBothPassesIntoThePage)
{
    LineRecorder recorder;
    SelfTest::scrollingStitch(rigFor(recorder));
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{
                                  "PASS  scrolling capture skips frames that stood still (14 used)",
                                  "PASS  scrolled page joined at its full height (3060 px)",
                                  "PASS  joined page matches the page pixel for pixel, header once",
                                  "PASS  scrolled up and down: page matches pixel for pixel, nothing twice (3060 px)",
                              }));
}

TEST(ScrollStitchSuite, BrokenCollaboratorsFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::ScrollStitchRig&)> breakIt;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"a stitcher that loses a row",
         [](SelfTest::ScrollStitchRig& rig) {
             rig.joined = [](const ScrollStitcher& stitcher) -> std::optional<QImage> {
                 const auto picture = stitcher.result();
                 if (!picture)
                     return picture;
                 QImage shorter(picture->width(), picture->height() - 1, picture->format());
                 for (int y = 0, to = 0; y < picture->height(); ++y)
                     if (y != 1000)
                         std::memcpy(shorter.scanLine(to++), picture->constScanLine(y), std::size_t(shorter.bytesPerLine()));
                 return shorter;
             };
         },
         {"FAIL  scrolled page joined at its full height (3059 px)",
          "FAIL  joined page matches the page pixel for pixel, header once",
          "FAIL  scrolled up and down: page matches pixel for pixel, nothing twice (3059 px)"}},
        {"a stitcher that gives no picture",
         [](SelfTest::ScrollStitchRig& rig) { rig.joined = [](const ScrollStitcher&) { return std::optional<QImage>(); }; },
         {"FAIL  scrolling capture makes a picture"}},
        {"a stitcher full after the first frame",
         [](SelfTest::ScrollStitchRig& rig) {
             rig.makeStitcher = [] { return std::make_unique<ScrollStitcher>(600, 500, 2.0, 500); };
         },
         {"FAIL  scrolling capture skips frames that stood still (1 used)",
          "FAIL  scrolled page joined at its full height (500 px)",
          "FAIL  joined page matches the page pixel for pixel, header once",
          "FAIL  scrolled up and down: page matches pixel for pixel, nothing twice (500 px)"}},
        {"no page", [](SelfTest::ScrollStitchRig& rig) { rig.makePage = [] { return std::optional<SelfTest::ScrollPage>(); }; },
         {"FAIL  draw a page to scroll"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineRecorder recorder;
        SelfTest::ScrollStitchRig rig = rigFor(recorder);
        c.breakIt(rig);
        SelfTest::scrollingStitch(rig);
        EXPECT_EQ(recorder.failures(), c.failures) << recorder.all();
    }
}

} // namespace
} // namespace quillmere

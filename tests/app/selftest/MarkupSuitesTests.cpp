#include "SuiteFixture.h"

#include "app/selftest/MarkupSuites.h"
#include "app/selftest/SelfTestPictures.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

QImage testPicture()
{
    return *SelfTest::makeImage(1200, 700, "Invoice total 4,280 USD");
}

TEST(BackdropSuite, BackgroundsFrameThePictureAsTheEditorDoes)
{
    desktop::SimDesktop::shared().reset();
    testing::TempDir work;
    LineRecorder recorder;
    SelfTest::backdrops(SelfTest::BackdropRig::shipped({recorder.sinks(), work.path(), testPicture()}));
    EXPECT_TRUE(recorder.failures().empty()) << recorder.all();
    EXPECT_TRUE(recorder.has("PASS  background adds the padding on every side (1400×900)")) << recorder.all();
    EXPECT_TRUE(recorder.has("INFO  desktop picture for backgrounds: "));
    EXPECT_FALSE(QImage(QString::fromStdString((work.path() / "backdrop.png").string())).isNull());
}

TEST(BackdropSuite, BrokenRenderersFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::BackdropRig&)> breakIt;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"a finished picture that loses its marks",
         [](SelfTest::BackdropRig& rig) {
             rig.finish = [](const QImage& picture, const std::vector<Annotation>&, const std::optional<Backdrop>& backdrop,
                             double scale) { return SelfTest::finishedPicture(picture, {}, backdrop, scale); };
         },
         {"FAIL  marks move with the picture"}},
        {"no finished picture",
         [](SelfTest::BackdropRig& rig) {
             rig.finish = [](const QImage&, const std::vector<Annotation>&, const std::optional<Backdrop>&, double) {
                 return std::optional<QImage>();
             };
         },
         {"FAIL  render a picture on a background"}},
        {"a plain background drawn anew",
         [](SelfTest::BackdropRig& rig) {
             rig.frame = [](const QImage& picture, const Backdrop&, double, const std::optional<QImage>&) {
                 return std::optional<QImage>(picture.copy());
             };
         },
         {"FAIL  the square shape makes a square", "FAIL  no background leaves the padding transparent",
          "FAIL  a background that changes nothing hands back the same picture"}},
    };
    for (const Case& c : cases) {
        testing::TempDir work;
        LineRecorder recorder;
        SelfTest::BackdropRig rig = SelfTest::BackdropRig::shipped({recorder.sinks(), work.path(), testPicture()});
        rig.wallpaper = [] { return std::optional<QImage>(); };
        c.breakIt(rig);
        SelfTest::backdrops(rig);
        EXPECT_EQ(recorder.failures(), c.failures) << c.what << "\n" << recorder.all();
    }
}

TEST(SpotlightBlurSuite, SpotlightDimsAroundItAndBlurHidesTheWords)
{
    testing::TempDir work;
    LineRecorder recorder;
    SelfTest::spotlightAndBlur(SelfTest::SpotlightBlurRig::shipped({recorder.sinks(), work.path(), testPicture()}));
    EXPECT_TRUE(recorder.failures().empty()) << recorder.all();
    EXPECT_EQ(recorder.starting("PASS  ").size(), 5u) << recorder.all();
    EXPECT_FALSE(QImage(QString::fromStdString((work.path() / "spotlight-blur.png").string())).isNull());
}

TEST(SpotlightBlurSuite, ARendererDrawingOnlyStrokesFails)
{
    testing::TempDir work;
    LineRecorder recorder;
    SelfTest::SpotlightBlurRig rig = SelfTest::SpotlightBlurRig::shipped({recorder.sinks(), work.path(), testPicture()});
    rig.finish = [](const QImage& picture, const std::vector<Annotation>& marks, const std::optional<Backdrop>& backdrop,
                    double scale) {
        std::vector<Annotation> kept;
        for (const Annotation& mark : marks)
            if (mark.shape.kind() == Annotation::Shape::Case::arrow)
                kept.push_back(mark);
        return SelfTest::finishedPicture(picture, kept, backdrop, scale);
    };
    SelfTest::spotlightAndBlur(rig);
    const auto failures = recorder.failures();
    ASSERT_EQ(failures.size(), 2u) << recorder.all();
    EXPECT_EQ(failures[0].rfind("FAIL  outside the spotlight is dimmed (", 0), 0u);
    EXPECT_EQ(failures[1].rfind("FAIL  blurred words cannot be read (", 0), 0u) << "the words read plainly";
}

} // namespace
} // namespace quillmere

#include "SuiteFixture.h"

#include "app/editor/AnnotationModel.h"
#include "app/selftest/EditorSuites.h"
#include "app/selftest/SelfTestPictures.h"
#include "core/capture/AnnotationTool.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

struct EditorSuitesFixture : testing::ShellFixture {
    LineRecorder recorder;

    EditorSuitesFixture() { testing::seedUser(start()); }

    SelfTest::EditorModelRig rig()
    {
        const auto picture = SelfTest::makeImage(1200, 700, "Invoice total 4,280 USD");
        SelfTest::EditorModelRig rig = SelfTest::EditorModelRig::shipped({recorder.sinks(), dir.path(), *picture});
        rig.preferences = preferences.get();
        rig.makeModel = [this](const QImage& image, bool remembers) {
            AnnotationModel::Setup setup;
            setup.image = image;
            setup.scale = 2;
            setup.remembers = remembers;
            setup.preferences = preferences.get();
            return std::make_shared<AnnotationModel>(std::move(setup));
        };
        return rig;
    }
};

TEST(EditorSuites, EditingMarksPassEveryStep)
{
    EditorSuitesFixture f;
    const testing::Untouched before(f.dir.path());
    SelfTest::editingMarks(f.rig());
    EXPECT_EQ(f.recorder.lines.size(), 15u) << f.recorder.all();
    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  marks stay on the picture after cropping (r1.00 g0.2")) << f.recorder.all();
    EXPECT_TRUE(before.same()) << "a model that does not remember writes no preference";
}

TEST(EditorSuites, HitTestingOffByOneMarkFailsItsChecks)
{
    EditorSuitesFixture f;
    SelfTest::EditorModelRig rig = f.rig();
    // Answers with the mark under the one hit, as a list walked from the wrong end would.
    rig.markAt = [](const AnnotationModel& model, Point at, double tolerance) -> AnnotationRef {
        const AnnotationRef hit = model.annotation(at, tolerance);
        for (const AnnotationRef& mark : model.edit().annotations)
            if (hit && mark->id != hit->id)
                return mark;
        return hit;
    };
    SelfTest::editingMarks(rig);
    EXPECT_EQ(f.recorder.failures(), (std::vector<std::string>{"FAIL  a click on a box's edge finds the box",
                                                               "FAIL  a click on an arrow finds it"}));
}

TEST(EditorSuites, TheEditorOpensWithTheRememberedChoiceAndPutsTheUsersBack)
{
    EditorSuitesFixture f;
    f.preferences->setEditorTool(QStringLiteral("pen"));
    f.preferences->setEditorColor(2);
    f.preferences->setEditorSize(QStringLiteral("small"));
    const testing::Untouched before(f.dir.path());
    SelfTest::editorRemembers(f.rig());
    EXPECT_EQ(f.recorder.lines, (std::vector<std::string>{
                                    "PASS  the editor opens with the last tool, colour and size (rectangle)",
                                    "PASS  editors made for other uses leave the choice alone"}));
    EXPECT_EQ(f.preferences->editorTool(), QStringLiteral("pen"));
    EXPECT_EQ(f.preferences->editorColor(), 2);
    EXPECT_EQ(f.preferences->editorSize(), QStringLiteral("small"));
    EXPECT_TRUE(before.same());
}

TEST(EditorSuites, ARememberingModelThatWritesCropFailsAndStillRestores)
{
    EditorSuitesFixture f;
    f.preferences->setEditorTool(QStringLiteral("text"));
    const testing::Untouched before(f.dir.path());
    SelfTest::EditorModelRig rig = f.rig();
    auto make = rig.makeModel;
    Preferences* preferences = f.preferences.get();
    rig.makeModel = [make, preferences](const QImage& image, bool remembers) {
        auto model = make(image, remembers);
        // Writes every tool, crop and other editors' choices too.
        QObject::connect(model.get(), &AnnotationModel::toolChanged, [preferences](AnnotationTool tool) {
            preferences->setEditorTool(QString::fromUtf8(AnnotationTools::rawValue(tool).data()));
        });
        return model;
    };
    SelfTest::editorRemembers(rig);
    EXPECT_EQ(f.recorder.failures(), (std::vector<std::string>{
                                         "FAIL  the editor opens with the last tool, colour and size (arrow)",
                                         "FAIL  editors made for other uses leave the choice alone"}));
    EXPECT_EQ(f.preferences->editorTool(), QStringLiteral("text"));
    EXPECT_TRUE(before.same());
}

} // namespace
} // namespace quillmere

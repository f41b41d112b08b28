#include "EditorTestSupport.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/editor/AnnotationEditorView.h"
#include "app/editor/AnnotationWindowController.h"
#include "core/capture/WatermarkPresets.h"
#include "platform/desktop/Screens.h"

#include <QAccessible>
#include <QDir>
#include <QPointer>
#include <QTest>

namespace quillmere {
namespace {

using namespace testing;

struct SizeCase {
    const char* name;
    QSize pixels;
    double scale;
    std::optional<QSizeF> visible;
    QSize expected;
};

TEST(EditorWindowSize, FollowsTheScreenAndNeverEnlarges)
{
    const SizeCase cases[] = {
        {"retina screenshot", {2880, 1800}, 2, QSizeF(1440, 875), {1080, 700}},
        {"small picture keeps its size", {400, 200}, 1, QSizeF(1440, 875), {1080, 370}},
        {"tiny picture at scale 2", {100, 60}, 2, QSizeF(1440, 875), {1080, 370}},
        {"tall picture fits the height", {1000, 5000}, 1, QSizeF(1440, 875), {1080, 700}},
        {"wide picture fits the width", {4000, 500}, 1, QSizeF(1440, 875), {1224, 370}},
        {"empty side", {0, 300}, 1, QSizeF(1440, 875), {1080, 370}},
        {"scale below one counts as one", {400, 200}, 0.5, QSizeF(1440, 875), {1080, 370}},
        {"no screen: 1440 × 900", {2880, 1800}, 1, std::nullopt, {1080, 720}},
    };
    for (const SizeCase& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(AnnotationWindowController::contentSize(each.pixels, each.scale, each.visible), each.expected);
    }
}

class EditorWindowTest : public EditorTest {
protected:
    ActionLog log;

    std::unique_ptr<AnnotationWindowController> open(QImage picture = samplePicture(), double scale = 1)
    {
        return std::make_unique<AnnotationWindowController>(picture, scale, std::nullopt, std::nullopt,
                                                            WatermarkContext{1.7e9, "UTC", {}, {}, {}}, log.actions());
    }
};

TEST_F(EditorWindowTest, OpensTitledSizedAndCentredButHidden)
{
    const auto editor = open(samplePicture(2880, 1800), 2);
    QWidget* window = editor->window();
    EXPECT_EQ(window->windowTitle(), "Annotate");
    EXPECT_FALSE(window->isVisible());
    const desktop::Screen main = *desktop::screens::main();
    const QSizeF visible(main.visibleFrame.size.width, main.visibleFrame.size.height);
    const QSize content = AnnotationWindowController::contentSize({2880, 1800}, 2, visible);
    EXPECT_EQ(window->size(), content.expandedTo(window->minimumSize()));
    // Never narrower than 1080, nor than this desktop's toolbar needs.
    EXPECT_EQ(window->minimumSize(),
              QSize(std::max(1080, editor->view()->minimumSizeHint().width()), 300));
    const QPoint offCentre = window->geometry().center() - desktop::screens::toQt(main.visibleFrame).center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    EXPECT_EQ(editor->model().scale(), 2);
}

TEST_F(EditorWindowTest, ASmallPictureOpensAtTheMinimumWidthInEveryLanguage)
{
    for (const char* language : {"en", "zh-Hans", "ja", "de"}) {
        SCOPED_TRACE(language);
        const LanguageScope scope(language);
        const auto editor = open(samplePicture(100, 60), 2);
        EXPECT_EQ(editor->window()->minimumSize(), QSize(1080, 300));
        EXPECT_EQ(editor->window()->size(), QSize(1080, 370));
        if (const QByteArray shots = qgetenv("QUILLMERE_SHOTS"); !shots.isEmpty()) {
            editor->window()->show();
            settle();
            editor->window()->grab().save(
                QDir(QString::fromUtf8(shots)).filePath(QStringLiteral("editor-%1.png").arg(language)));
        }
        // Every bar at once: none needs more room than the window's minimum.
        AnnotationModel& model = editor->model();
        model.setTool(AnnotationTool::crop);
        model.setBackdrop(Preferences::shared().backdrop());
        model.setWatermark(Preferences::shared().watermarkPresets().selected());
        settle();
        EXPECT_LE(editor->view()->minimumSizeHint().width(), 1080);
        model.setTool(AnnotationTool::retext);
        settle();
        EXPECT_LE(editor->view()->minimumSizeHint().width(), 1080);

        // The toggles' titles show where there is room for them.
        editor->window()->show();
        editor->window()->resize(1600, 700);
        settle();
        EXPECT_FALSE(editor->view()->backgroundToggle()->isCompact());
        EXPECT_FALSE(editor->view()->watermarkToggle()->isCompact());
        EXPECT_EQ(editor->view()->backgroundToggle()->width(), editor->view()->backgroundToggle()->titledWidth());
        editor->window()->resize(1080, 700);
        settle();
        if (std::string(language) == "de") {
            EXPECT_TRUE(editor->view()->backgroundToggle()->isCompact()) << "no room for the long German titles";
        }
        // Compact or not, it is read by its title.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(editor->view()->backgroundToggle())->text(QAccessible::Name),
                  L("Background"));
    }
}

TEST_F(EditorWindowTest, CloseButtonRunsOnCloseOnceAndNothingElse)
{
    const auto editor = open();
    int closes = 0;
    editor->onClose = [&closes] { ++closes; };
    editor->window()->show();
    editor->window()->close();
    editor->window()->show();
    editor->window()->close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(log.closed, 0);
    EXPECT_TRUE(log.copied.empty());
}

TEST_F(EditorWindowTest, DoneOnAnUneditedPictureClosesWithoutCopying)
{
    const auto editor = open();
    int closes = 0;
    editor->onClose = [&closes] { ++closes; };
    editor->window()->show();
    editor->view()->done();
    EXPECT_EQ(log.closed, 1);
    EXPECT_TRUE(log.copied.empty());
    EXPECT_FALSE(editor->window()->isVisible());
    EXPECT_EQ(closes, 1);
}

TEST_F(EditorWindowTest, DoneAfterAnEditCopiesThenCloses)
{
    const auto editor = open();
    editor->window()->show();
    editor->model().add(editor->model().makeAnnotation(Annotation::Shape{Annotation::Shape::Rectangle{makeRect(10, 10, 100, 60)}}));
    editor->view()->done();
    ASSERT_EQ(log.copied.size(), 1u);
    EXPECT_EQ(log.copied.front().size(), QSize(400, 200));
    EXPECT_EQ(log.closed, 1);
}

TEST_F(EditorWindowTest, TitleFollowsTheLanguageWhileOpen)
{
    const auto editor = open();
    {
        LanguageScope german("de");
        EXPECT_EQ(editor->window()->windowTitle(), "Markieren");
    }
    EXPECT_EQ(editor->window()->windowTitle(), "Annotate");
}

TEST_F(EditorWindowTest, TwoEditorsWorkApart)
{
    const auto first = open();
    const auto second = open(samplePicture(300, 300));
    first->window()->show();
    second->window()->show();
    first->view()->done();
    EXPECT_FALSE(first->window()->isVisible());
    EXPECT_TRUE(second->window()->isVisible());
    EXPECT_NE(&first->model(), &second->model());
    second->window()->close();
}

TEST_F(EditorWindowTest, ALanguageChangeAfterTheEditorWentDoesNothing)
{
    auto editor = open();
    editor.reset();
    LanguageScope german("de");
    SUCCEED();
}

} // namespace
} // namespace quillmere

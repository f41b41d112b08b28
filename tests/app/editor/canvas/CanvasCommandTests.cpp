#include "tests/app/editor/canvas/CanvasFixture.h"

#include "app/editor/AnnotationActions.h"
#include "app/editor/AnnotationEditorView.h"

namespace quillmere::testing {
namespace {

// The editor's commands that take the finished picture, with words still
// being typed in a text field on the canvas.
struct CanvasCommandTest : ::testing::Test {
    ShellFixture shell;
    Preferences& prefs = shell.start();
    std::unique_ptr<AnnotationModel> model;
    std::unique_ptr<AnnotationEditorView> view;
    std::vector<QImage> copied;
    std::vector<QImage> pinned;
    int closed = 0;

    void SetUp() override
    {
        view.reset();
        model.reset();
        AnnotationModel::Setup setup;
        setup.image = CanvasFixture::picture();
        setup.scale = 2;
        setup.preferences = &prefs;
        model = std::make_unique<AnnotationModel>(std::move(setup));
        AnnotationActions actions;
        actions.copy = [this](const QImage& picture) { copied.push_back(picture); };
        actions.pin = [this](const QImage& picture) { pinned.push_back(picture); };
        actions.close = [this] { ++closed; };
        view = std::make_unique<AnnotationEditorView>(*model, actions, prefs);
        view->resize(700, 500);
        view->show();
        QCoreApplication::processEvents();
    }

    // Opens a text field on the canvas and types into it, leaving it open.
    void typeWithoutReturn(const QString& words)
    {
        AnnotationCanvas& canvas = *view->canvas();
        model->setTool(AnnotationTool::text);
        const auto f = canvas.fit();
        const QPointF at = f.origin + QPointF(60, 60) * f.scale;
        QMouseEvent press(QEvent::MouseButtonPress, at, canvas.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&canvas, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, canvas.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(&canvas, &release);
        ASSERT_NE(canvas.textField(), nullptr);
        QInputMethodEvent commit;
        commit.setCommitString(words);
        QApplication::sendEvent(canvas.textField(), &commit);
    }
};

TEST_F(CanvasCommandTest, CopyDoneAndPinTakeTheWordsOfAnOpenField)
{
    struct Case {
        const char* name;
        void (AnnotationEditorView::*command)();
        std::size_t copies;
        std::size_t pins;
        int closes;
    };
    const Case cases[] = {
        {"Copy", &AnnotationEditorView::copy, 1, 0, 0},
        {"Done", &AnnotationEditorView::done, 1, 0, 1},
        {"pin", &AnnotationEditorView::pin, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        copied.clear();
        pinned.clear();
        closed = 0;
        typeWithoutReturn(QStringLiteral("Words"));
        (view.get()->*c.command)();
        EXPECT_EQ(view->canvas()->textField(), nullptr);
        ASSERT_EQ(copied.size(), c.copies);
        ASSERT_EQ(pinned.size(), c.pins);
        EXPECT_EQ(closed, c.closes);
        const QImage& taken = c.copies ? copied.front() : pinned.front();
        EXPECT_NE(taken.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  CanvasFixture::picture().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        ASSERT_EQ(model->edit().annotations.size(), 1u);
        EXPECT_EQ(model->edit().annotations[0]->shape.as<Annotation::Shape::Text>()->string, "Words");
    }
}

} // namespace
} // namespace quillmere::testing

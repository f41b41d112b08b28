#include "EditorTestSupport.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/editor/AnnotationCanvas.h"
#include "app/editor/AnnotationEditorView.h"
#include "app/editor/AnnotationWindowController.h"
#include "app/main/AppDelegate.h"
#include "app/shelf/ShelfController.h"
#include "platform/desktop/Backend.h"
#include "tests/app/clipboard/LiveClients.h"
#include "tests/support/LiveX.h"
#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

// The editor driven like a user under a real X server with a window
// manager: tool keys, pointer drags and shortcuts from xdotool, copies read
// back by another client through the X clipboard.

namespace quillmere {
namespace {

using namespace testing::live;
namespace fs = std::filesystem;

// The clipboard's PNG as another client pastes it; null when there is none.
QImage pastedPicture()
{
    QByteArray png;
    if (!run("xclip", {"-selection", "clipboard", "-o", "-t", "image/png"}, {}, &png))
        return {};
    return QImage::fromData(png, "PNG");
}

QString number(double value)
{
    return QString::number(static_cast<int>(std::lround(value)));
}

bool isBlue(QRgb c)
{
    return qBlue(c) > 150 && qRed(c) < 120 && qBlue(c) > qGreen(c) + 30;
}

// The picture's pixels as the user sees them on the screen.
class OnScreen {
public:
    explicit OnScreen(const AnnotationCanvas& canvas) : canvas_(canvas) {}
    QPoint operator()(QPointF pixel) const
    {
        const AnnotationCanvas::Fit f = canvas_.fit();
        return canvas_.mapToGlobal((f.origin + pixel * f.scale).toPoint());
    }

private:
    const AnnotationCanvas& canvas_;
};

bool drag(QPoint from, QPoint to)
{
    if (!xdotool({"mousemove", number(from.x()), number(from.y())}) || !xdotool({"mousedown", "1"}))
        return false;
    for (int step = 1; step <= 4; ++step) {
        const QPointF at = QPointF(from) + QPointF(to - from) * step / 4.0;
        if (!xdotool({"mousemove", number(at.x()), number(at.y())}))
            return false;
    }
    return xdotool({"mouseup", "1"});
}

TEST(LiveEditorChild, ToolsShortcutsAndCopiesWorkWithARealPointerAndKeyboard)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(desktop::backend(), desktop::Backend::live);
    Preferences& settings = Preferences::shared();
    settings.setWelcomed(true);
    // Each copy peeks: its window over the editor lets the presses through.
    settings.setPeekOnCopy(true);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    CaptureController& controller = *delegate.captureController();
    settings.setEditorColor(4);
    settings.setEditorSize("large");

    const testing::TempDir dir;
    const fs::path file = dir.path() / "shot.quillmere";
    controller.setScreenshotPanels({[&](const ScreenshotPanels::SaveRequest&) { return std::optional(file); },
                                    [&](const fs::path&) { return std::optional(file); }});
    controller.annotate(testing::samplePicture(600, 400), 1, std::nullopt, std::nullopt);
    controller.editors().front()->view()->saveProject();
    controller.editors().front()->window()->close();
    testing::settle();
    ASSERT_TRUE(controller.editors().empty());

    controller.openScreenshot(file);
    ASSERT_EQ(controller.editors().size(), 1u);
    QWidget* window = controller.editors().front()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 5000)) << "the editor did not take the keyboard";
    AnnotationCanvas& canvas = *controller.editors().front()->view()->canvas();
    AnnotationModel& model = *controller.editorModelsForTesting().front();
    const OnScreen screen(canvas);

    // A rectangle: the outline is blue and 8 pixels wide, inside stays the picture.
    ASSERT_TRUE(xdotool({"key", "r"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings.editorTool() == "rectangle"; }, 3000));
    ASSERT_TRUE(drag(screen({100, 100}), screen({300, 250})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.edit().annotations.size() == 1; }, 3000)) << "the drag drew nothing";
    ASSERT_TRUE(xdotool({"key", "ctrl+shift+c"}));
    QImage copy = pastedPicture();
    ASSERT_EQ(copy.size(), QSize(600, 400)) << "the clipboard holds no picture";
    EXPECT_TRUE(isBlue(copy.pixel(200, 100)) && isBlue(copy.pixel(100, 175)) && isBlue(copy.pixel(300, 175)))
        << std::hex << copy.pixel(200, 100);
    int thickness = 0;
    for (int y = 90; y < 110; ++y)
        thickness += isBlue(copy.pixel(200, y)) ? 1 : 0;
    EXPECT_NEAR(thickness, 8, 1);
    EXPECT_FALSE(isBlue(copy.pixel(200, 175)));

    ASSERT_TRUE(xdotool({"key", "ctrl+z"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.edit().annotations.empty(); }, 3000));
    ASSERT_TRUE(xdotool({"key", "ctrl+shift+z"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.edit().annotations.size() == 1; }, 3000));

    // Text: typed words show in a copy taken while the field is still open.
    ASSERT_TRUE(xdotool({"key", "t"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings.editorTool() == "text"; }, 3000));
    const QPoint at = screen({380, 60});
    ASSERT_TRUE(xdotool({"mousemove", number(at.x()), number(at.y())}));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas.textField() != nullptr; }, 3000)) << "no text field opened";
    ASSERT_TRUE(xdotool({"type", "--delay", "40", "Hello"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas.textField() && canvas.textField()->text() == "Hello"; }, 3000));
    ASSERT_TRUE(xdotool({"key", "ctrl+shift+c"}));
    copy = pastedPicture();
    ASSERT_EQ(copy.size(), QSize(600, 400));
    int inked = 0;
    for (int y = 40; y < 140; ++y)
        for (int x = 370; x < 590; ++x)
            inked += isBlue(copy.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(inked, 50) << "the typed text is not in the copy";
    EXPECT_EQ(model.edit().annotations.size(), 2u);

    // Crop: the copy after Return is the part dragged over; never the remembered tool.
    // The second copy peeks over the editor while the pointer drags on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.shelf()->state().peek().has_value(); }, 3000));
    ASSERT_TRUE(xdotool({"key", "c"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.tool() == AnnotationTool::crop; }, 3000))
        << "the key c went elsewhere: " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
    ASSERT_TRUE(drag(screen({50, 50}), screen({450, 350})));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(xdotool({"key", "ctrl+shift+c"}));
    copy = pastedPicture();
    EXPECT_NEAR(copy.width(), 400, 2);
    EXPECT_NEAR(copy.height(), 300, 2);
    EXPECT_NE(settings.editorTool(), "crop");

    // Return again: copied and closed.
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.editors().empty(); }, 3000));
    copy = pastedPicture();
    EXPECT_NEAR(copy.width(), 400, 2);
    EXPECT_NE(settings.editorTool(), "crop");
}

TEST(LiveEditor, TheEditorAnswersPointerAndKeysUnderXvfbWithAWindowManager)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    for (const char* program : {"xdotool", "xclip", "openbox"})
        ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty()) << program << " is missing (scripts/setup.sh installs it)";
    const testing::XServer server({QSize(1440, 900), true});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "LiveEditorChild.*", 110000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere

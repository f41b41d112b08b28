#include "app/capture/CaptureController.h"
#include "app/capture/CapturePins.h"
#include "app/capture/PinnedImage.h"
#include "app/kit/FloatingPanel.h"
#include "platform/desktop/Backend.h"
#include "tests/support/LiveX.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

// A pinned picture on a real X server without a window manager: it follows
// a drag, lets clicks through while asked to, and closes on a double click.

namespace quillmere {
namespace {

void xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start("xdotool", arguments);
    ASSERT_TRUE(tool.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 10000));
    QTest::qWait(100);
}

QString number(double value)
{
    return QString::number(int(value));
}

TEST(LivePinChild, APinFollowsADragLetsClicksThroughAndClosesOnADoubleClick)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(desktop::backend(), desktop::Backend::live);
    CaptureController controller;
    QImage picture(300, 200, QImage::Format_RGBA8888);
    picture.fill(QColor(40, 160, 90));
    PinnedImage& pin = controller.pins().pin(picture, 1);
    FloatingPanel& panel = pin.panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QPoint start = panel.pos();
    const QPoint inside = panel.geometry().center();

    xdotool({"mousemove", number(inside.x()), number(inside.y())});
    xdotool({"mousedown", "1"});
    xdotool({"mousemove", number(inside.x() + 80), number(inside.y() + 40)});
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.pos() == start + QPoint(80, 40); }, 3000))
        << panel.pos().x() << "," << panel.pos().y();

    // Clicking through: a drag over it moves nothing.
    pin.optionHeld = [] { return false; };
    pin.setClickThrough(true);
    const QPoint through = panel.pos();
    const QPoint middle = panel.geometry().center();
    xdotool({"mousemove", number(middle.x()), number(middle.y())});
    xdotool({"mousedown", "1"});
    xdotool({"mousemove", number(middle.x() + 60), number(middle.y())});
    xdotool({"mouseup", "1"});
    QTest::qWait(300);
    EXPECT_EQ(panel.pos(), through);
    EXPECT_TRUE(panel.isVisible());

    pin.setClickThrough(false);
    QTest::qWait(200);
    xdotool({"mousemove", number(middle.x()), number(middle.y())});
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.pins().pins().empty(); }, 3000));
}

TEST(LivePin, APinnedPictureHandlesThePointerUnderXvfb)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is missing";
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "LivePinChild.*", 60000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere

#include "app/capture/CaptureController.h"
#include "app/kit/FloatingPanel.h"
#include "app/scrolling/ScrollingCaptureStarter.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SyntheticEvents.h"
#include "tests/support/LiveX.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>

// A scrolling capture of a real xterm: the parent starts Xvfb and runs the
// child inside it; the wheel steps are real XTest clicks.

namespace quillmere {
namespace {

using namespace desktop;

// The xterm's window sits at the top left of the 1440 × 900 server, 80 × 24
// cells of 6 × 13 pixels inside a 2-pixel border.
constexpr int lines = 150;
constexpr int rows = 24;
constexpr int lineHeight = 13;
constexpr int border = 2;

TEST(LiveScrollingChild, AnXtermScrolledUpComesBackAsOneTallPicture)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(backend(), Backend::live);
    QProcess xterm;
    xterm.start("xterm", {"-geometry", "80x24+0+0", "-fn", "fixed", "-bg", "white", "-fg", "black", "-e", "sh", "-c",
                             QString("seq 1 %1; sleep 120").arg(lines)});
    ASSERT_TRUE(xterm.waitForStarted(5000));

    const Screen screen = screens::all().front();
    // The text cells, in the screen's points with y up.
    const desktop::Rect area{{border, screen.frame.size.height - border - rows * lineHeight}, {80 * 6, rows * lineHeight}};
    const FrameSource grab = ScreenCapture::shared().regionSource(screen, area);
    // The text is there once the numbers at the left show and stay.
    const auto hasInk = [](const QImage& picture) {
        return picture.copy(0, 0, 60, picture.height()) != picture.copy(300, 0, 60, picture.height());
    };
    QImage firstView;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage now = grab();
        const bool settled = !firstView.isNull() && now == firstView && hasInk(now);
        firstView = now;
        return settled;
    }, 10000));

    CaptureController controller;
    ScrollingCaptureStarter& starter = ScrollingCaptureStarter::install(controller);
    std::vector<QImage> delivered;
    controller.setFinishImage([&](QImage picture, CaptureContext) { delivered.push_back(std::move(picture)); });
    controller.startScrolling(screen, makeRect(area.minX(), area.minY(), area.size.width, area.size.height));
    ScrollingCaptureSession* session = starter.session();
    ASSERT_TRUE(session);
    QTest::qWait(300);

    // One wheel step up at a time, the content resting in between, until
    // three steps in a row move nothing: the first line shows.
    const desktop::Point middle{area.midX(), area.midY()};
    QImage topView;
    for (int step = 0, still = 0; step < 80 && still < 3; ++step) {
        ASSERT_TRUE(events::postScroll(middle, -40));
        QTest::qWait(250);
        const QImage now = grab();
        still = now == topView ? still + 1 : 0;
        topView = now;
    }
    if (const QByteArray folder = qgetenv("QUILLMERE_SHOTS"); !folder.isEmpty()) {
        const std::vector<const QWidget*> ours{session->borderForTesting(), session->panelForTesting()};
        ScreenCapture::shared().freeze({screen}, ours).front().image.copy(0, 0, 700, 450).save(
            QDir(QString::fromUtf8(folder)).filePath("scrolling-live-screen.png"));
    }
    session->finish(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.empty(); }, 10000));
    const QImage picture = delivered.front().convertToFormat(QImage::Format_RGB32);
    const int viewHeight = firstView.height();
    const int scrolled = (lines + 1 - rows) * lineHeight; // the cursor's line is the last one
    EXPECT_EQ(picture.height(), viewHeight + scrolled);
    EXPECT_EQ(picture.copy(0, 0, picture.width(), viewHeight), topView.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(picture.copy(0, picture.height() - viewHeight, picture.width(), viewHeight),
        firstView.convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(controller.busy());
    if (const QByteArray folder = qgetenv("QUILLMERE_SHOTS"); !folder.isEmpty())
        picture.save(QDir(QString::fromUtf8(folder)).filePath("scrolling-xterm.png"));
    xterm.kill();
    xterm.waitForFinished(3000);
}

TEST(LiveScrolling, StitchesARealWindowUnderXvfb)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("xterm").isEmpty()) << "xterm is missing (scripts/setup.sh installs it)";
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QProcessEnvironment extra;
    if (const QByteArray folder = qgetenv("QUILLMERE_SHOTS"); !folder.isEmpty())
        extra.insert("QUILLMERE_SHOTS", QString::fromUtf8(folder));
    const testing::ChildRun child = testing::runLiveChild(server, "LiveScrollingChild.*", 90000, extra);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere

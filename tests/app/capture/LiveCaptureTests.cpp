#include "app/capture/CaptureController.h"
#include "app/capture/SelectionView.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Screens.h"
#include "tests/support/LiveX.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestPictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>

// The capture controller against a real X server: the parent starts Xvfb
// and runs the child tests in it; ImageMagick's display shows the picture.

namespace quillmere {
namespace {

using namespace desktop;

using testing::patternPicture;

TEST(LiveCaptureChild, AFullScreenCaptureEqualsThePictureAnotherClientShows)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(backend(), Backend::live);
    const testing::TempDir dir;
    const QImage picture = patternPicture(QSize(1440, 900));
    const QString file = QString::fromStdString((dir.path() / "pattern.png").string());
    picture.save(file);
    QProcess peer;
    peer.start("display", {"-geometry", "+0+0", "-borderwidth", "0", "-title", "pattern", file});
    ASSERT_TRUE(peer.waitForStarted(5000));

    CaptureController controller;
    QImage delivered;
    controller.setFinishImage([&](QImage image, CaptureContext) { delivered = std::move(image); });
    const QImage expected = picture.convertToFormat(QImage::Format_RGBA8888);
    const bool equal = QTest::qWaitFor([&] {
        controller.captureFullscreen();
        return delivered == expected;
    }, 10000);
    EXPECT_TRUE(equal);
    EXPECT_FALSE(controller.busy());

    // The time from the hot key to the overlay's first paint.
    QElapsedTimer clock;
    clock.start();
    controller.captureArea();
    ASSERT_TRUE(controller.session());
    SelectionView* view = controller.session()->viewsForTesting().front();
    view->repaint();
    std::cout << "[bench] hot key to painted overlay, Xvfb 1440x900: " << clock.elapsed() << " ms" << std::endl;
    controller.session()->finish(Selection::cancelled());
    QTest::qWait(50);
    EXPECT_FALSE(controller.busy());
    peer.kill();
    peer.waitForFinished(3000);
}

TEST(LiveCapture, CapturesWhatAnotherClientShowsUnderXvfb)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("display").isEmpty()) << "display is missing (scripts/setup.sh installs it)";
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "LiveCaptureChild.*", 90000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
    child.printBenchLine();
}

} // namespace
} // namespace quillmere

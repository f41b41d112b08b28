#include "SelectionTestSupport.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "platform/foundation/Log.h"
#include "tests/app/base/AlertAnswer.h"

#include <QElapsedTimer>
#include <QLabel>
#include <gtest/gtest.h>

#include <iostream>

namespace quillmere {
namespace {

using namespace testing;
using testing::AlertAnswerer;

struct Delivery {
    QImage picture;
    CaptureContext context;
};

class CaptureControllerTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        Preferences::shared().setLastArea(std::nullopt);
        controller.setFinishImage([this](QImage picture, CaptureContext context) {
            delivered.push_back({std::move(picture), std::move(context)});
        });
        controller.setTerminateForTesting([this] { ++terminated; });
    }
    void TearDown() override
    {
        if (controller.session())
            controller.session()->finish(Selection::cancelled());
        settle();
        if (FloatingPanel* panel = Toast::current())
            panel->orderOut();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static QString toastText()
    {
        FloatingPanel* panel = Toast::current();
        return panel ? panel->findChild<QLabel*>("message")->text() : QString();
    }

    // The frozen pixels of a rectangle of the primary screen (points, y up).
    static QImage frozen(const Rect& rect)
    {
        const QImage whole = screenCapturer::capture({screens::all().front()}).front().image;
        return whole.copy(int(2 * rect.minX()), int(2 * (900 - maxY(rect))), int(2 * rect.width()), int(2 * rect.height()))
            .convertToFormat(QImage::Format_RGBA8888);
    }

    void drag(Point from, Point to)
    {
        SelectionView& view = *controller.session()->viewsForTesting().front();
        view.press(from, false);
        view.drag(to, false, false);
        view.release(to, false, false);
        settle();
    }

    CaptureController controller;
    std::vector<Delivery> delivered;
    int terminated = 0;
};

TEST_F(CaptureControllerTest, AnAreaDragDeliversThoseFrozenPixelsAndTheLastAreaRepeatsThem)
{
    controller.captureArea();
    ASSERT_TRUE(controller.session());
    EXPECT_TRUE(controller.busy());
    drag({100, 100}, {500, 400});
    EXPECT_FALSE(controller.busy());
    EXPECT_FALSE(controller.session());
    ASSERT_EQ(delivered.size(), 1u);
    const QImage expected = frozen(makeRect(100, 100, 400, 300));
    EXPECT_EQ(delivered[0].picture.size(), QSize(800, 600));
    EXPECT_EQ(delivered[0].picture, expected);
    EXPECT_EQ(delivered[0].context.screen, screens::all().front());
    EXPECT_EQ(delivered[0].context.sourceApp, QString("Finder"));
    const LastArea remembered{screens::all().front().displayID, makeRect(100, 100, 400, 300)};
    EXPECT_EQ(Preferences::shared().lastArea(), remembered);

    controller.captureLastArea();
    EXPECT_FALSE(controller.session()) << "no overlay for the last area";
    EXPECT_FALSE(controller.busy());
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].picture, expected);
}

TEST_F(CaptureControllerTest, EveryEntryPointWaitsWhileTheOverlayIsOpenAndACancelFreesThem)
{
    controller.captureArea();
    SelectionSession* open = controller.session();
    ASSERT_TRUE(open);
    for (const auto& entry : std::vector<std::function<void()>>{
             [&] { controller.captureArea(); }, [&] { controller.captureWindow(); }, [&] { controller.captureText(); },
             [&] { controller.captureScrolling(); }, [&] { controller.captureFullscreen(); },
             [&] { controller.captureLastArea(); }}) {
        entry();
        EXPECT_EQ(controller.session(), open);
    }
    settle();
    EXPECT_TRUE(delivered.empty());

    SimDesktop::shared().pressKey(keycode::escape);
    SimDesktop::shared().deliverPostedEvents();
    settle();
    EXPECT_FALSE(controller.busy());
    EXPECT_TRUE(delivered.empty());
    controller.captureFullscreen();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].picture.size(), QSize(2880, 1800));
}

TEST_F(CaptureControllerTest, TheLastAreaFindsItsScreenFallsBackUnderThePointerOrOpensTheOverlay)
{
    const Screen second = screens::all().at(1);
    // A display that is gone: placed on the screen under the pointer.
    Preferences::shared().setLastArea(LastArea{4242, makeRect(10, 20, 300, 200)});
    SimDesktop::shared().movePointer({second.frame.midX(), second.frame.midY()});
    controller.captureLastArea();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].context.screen, second);
    EXPECT_EQ(delivered[0].picture.size(), QSize(300, 200));
    EXPECT_EQ(Preferences::shared().lastArea()->displayID, 4242u) << "a last-area capture remembers nothing";

    Preferences::shared().setLastArea(std::nullopt);
    controller.captureLastArea();
    EXPECT_TRUE(controller.session()) << "without one it is an area capture";
}

TEST_F(CaptureControllerTest, AWindowThatVanishedIsCutFromTheFrozenScreen)
{
    SimWindowServer& server = SimDesktop::shared().windowServer();
    SimWindow window;
    window.ownerPid = SimDesktop::shared().addApplication("Notes", "com.example.notes");
    window.frame = {{200, 200}, {300, 200}};
    window.content = QImage(4, 4, QImage::Format_RGB32);
    window.content.fill(Qt::darkCyan);
    const std::uint32_t number = server.addWindow(window);

    controller.captureWindow();
    ASSERT_TRUE(controller.session());
    const QImage expected = frozen(makeRect(200, 200, 300, 200));
    server.closeBeforeGrab(number);
    SelectionView& view = *controller.session()->viewsForTesting().front();
    view.release({250, 250}, false, false);
    settle();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].picture, expected);
    EXPECT_EQ(delivered[0].context.sourceApp, QString("Notes"));
    EXPECT_FALSE(Preferences::shared().lastArea()) << "a window does not become the last area";
}

TEST_F(CaptureControllerTest, ADeclinedPermissionAsksOnceThenExplains)
{
    SimDesktop::shared().permissions.screenRecording = false;
    int alerts = 0;
    AlertAnswerer answerer([&alerts](QMessageBox& box) {
        ++alerts;
        EXPECT_EQ(box.text(), L("macOS did not let Quillmere capture the screen."));
        EXPECT_EQ(box.informativeText(), "Quillmere needs an X11 session for hot keys, direct pasting and screen "
                                         "capture. Choose an Xorg session when you log in.");
        ASSERT_EQ(box.buttons().size(), 1) << "nothing to open, nothing a reopen would change";
        AlertAnswerer::clicking("OK")(box);
    });
    logging::Capture log;
    controller.captureFullscreen();
    EXPECT_EQ(SimDesktop::shared().screenRecordingRequests, 1);
    EXPECT_EQ(alerts, 1) << "the request answered no, so the alert follows";
    EXPECT_TRUE(log.contains("Capture failed: "));
    EXPECT_TRUE(SimDesktop::shared().openedURLs.empty());
    EXPECT_FALSE(controller.busy());

    controller.captureArea();
    EXPECT_FALSE(controller.session());
    EXPECT_EQ(SimDesktop::shared().screenRecordingRequests, 1) << "asked once per launch";
    EXPECT_EQ(alerts, 2);
    EXPECT_FALSE(controller.busy());
}

TEST_F(CaptureControllerTest, FailuresThatAreNotAboutPermissionShowTheirOwnText)
{
    controller.report(ScreenCaptureError(ScreenCaptureError::Kind::noWindow, "gone"));
    EXPECT_EQ(toastText(), "Capture failed: That window is not available for capture.");
    EXPECT_FALSE(CaptureController::isPermissionError(ScreenCaptureError(ScreenCaptureError::Kind::noDisplay, "")))
        << "noDisplay with access granted";
    SimDesktop::shared().permissions.screenRecording = false;
    EXPECT_TRUE(CaptureController::isPermissionError(ScreenCaptureError(ScreenCaptureError::Kind::noDisplay, "")));
    EXPECT_FALSE(CaptureController::isPermissionError(ScreenCaptureError(ScreenCaptureError::Kind::noWindow, "")));
}

TEST_F(CaptureControllerTest, ReopeningQuitsOnlyOnceTheNewInstanceRuns)
{
    controller.relaunch();
    EXPECT_EQ(SimDesktop::shared().relaunches, 1);
    EXPECT_EQ(terminated, 1);

    SimDesktop::shared().relaunchFails = true;
    logging::Capture log;
    controller.relaunch();
    EXPECT_EQ(terminated, 1) << "this copy keeps running";
    EXPECT_TRUE(log.contains("Reopening failed: "));
    EXPECT_EQ(toastText(), "Could not reopen Quillmere: The new instance did not start.");
}

TEST_F(CaptureControllerTest, AScrollingSelectionHandsOnAFrameSourceOrFreesTheController)
{
    std::vector<Rect> started;
    controller.setStartScrolling([&](const Screen&, Rect rect, FrameSource source) {
        started.push_back(rect);
        EXPECT_FALSE(source().isNull());
    });
    const Screen primary = screens::all().front();
    controller.startScrolling(primary, makeRect(10.5, 20, 18, 300));
    EXPECT_TRUE(started.empty()) << "under 20 points wide once rounded outward";
    controller.startScrolling(primary, makeRect(10.5, 20, 100, 300));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], makeRect(10, 20, 101, 300));
    EXPECT_TRUE(controller.busy());
    controller.scrollingEnded(std::nullopt, primary);
    EXPECT_FALSE(controller.busy());
}

TEST_F(CaptureControllerTest, TheOverlayIsPaintedSoonAfterTheHotKey)
{
    // The simulated screens: 2880 × 1800 and 1920 × 1080 pixels.
    QElapsedTimer clock;
    clock.start();
    controller.captureArea();
    ASSERT_TRUE(controller.session());
    for (SelectionView* view : controller.session()->viewsForTesting())
        view->repaint();
    const qint64 elapsed = clock.elapsed();
    std::cout << "[bench] hot key to painted overlay, sim 2880x1800 + 1920x1080: " << elapsed << " ms" << std::endl;
    EXPECT_LT(elapsed, 2000) << "far beyond the 100 ms aim even on a loaded machine";
}

} // namespace
} // namespace quillmere

#include "ScrollingFixture.h"

#include "app/scrolling/ScrollingCapturePanel.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/VirtualKeys.h"

#include <QPushButton>
#include <QUrl>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using namespace testing;
namespace keycode = desktop::keycode;

class ScrollingCaptureSessionTest : public ScrollingFixture {};

TEST_F(ScrollingCaptureSessionTest, APageScrolledByHandDownThenUpIsDeliveredWhole)
{
    const ScrollTestPage page{.width = 200, .content = 700, .frameHeight = 240};
    const std::uint32_t window = showPage(page, {300, 200});
    ScrollingCaptureSession* session = start();
    ASSERT_TRUE(session);
    EXPECT_TRUE(controller.busy());
    timers.advance(0ms);
    EXPECT_EQ(session->state().points(), page.frameHeight / 2) << "the first frame is the whole area";
    for (double points : {40, 40, 55, 40, 60, 300, -60, -60, -60, -60, -60}) {
        server().scrollWindow(window, points);
        timers.advance(60ms);
    }
    ASSERT_TRUE(session->stitcher());
    EXPECT_FALSE(session->state().lost());
    session->panelForTesting()->findChild<QPushButton*>("done")->click();
    EXPECT_TRUE(delivered.empty()) << "the last picture is taken on the next turn";
    timers.advance(0ms);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(straight(delivered[0]), pictureOf(page.full()));
    EXPECT_FALSE(controller.busy());
    EXPECT_FALSE(controller.isScrolling());
}

TEST_F(ScrollingCaptureSessionTest, AutomaticScrollingStepsThroughThePageAndStopsAtItsEnd)
{
    const ScrollTestPage page{.width = 200, .header = 0, .footer = 0, .content = 3000, .frameHeight = 1200};
    showPage(page, {100, 150});
    ScrollingCaptureSession* session = start();
    timers.advance(0ms);
    session->toggleAutoScroll();
    EXPECT_TRUE(session->state().autoScrolling());
    EXPECT_EQ(session->autoStepPoints(), 180) << "0.3 of a 600-point area";
    EXPECT_EQ(SimDesktop::shared().pointerLocation(), (desktop::Point{150, 450})) << "the pointer goes to the middle";
    timers.advance(60ms);
    EXPECT_EQ(postedDistances(), std::vector<double>{180});
    timers.advance(120ms + 80ms); // settled: the first poll equals the picture before it
    EXPECT_EQ(session->autoStepPoints(), 270) << "0.45 of the area once a frame is added, without bars";
    EXPECT_EQ(postedDistances(), (std::vector<double>{180, 270}));
    timers.advance(10s);
    EXPECT_EQ(SimDesktop::shared().postedScrolls[0].location, (desktop::Point{150, 450}));
    ASSERT_EQ(delivered.size(), 1u) << "three steps without anything new finish it";
    EXPECT_EQ(straight(delivered[0]), pictureOf(page.full()));
}

TEST_F(ScrollingCaptureSessionTest, StillOrLostStepsFinishKeepingWhatWasStitched)
{
    struct Case {
        const char* name;
        int content;
        double wheelSpeed;
        std::vector<double> distances;
        int deliveredScroll; // the delivered picture is the page's frame there
    };
    const Case cases[] = {
        {"nothing to scroll: three still steps", 600, 1, {90, 90, 90}, 0},
        // Each wheel step moves far beyond the area: every step is lost, so
        // it goes back and halves the next one, never below 12 points.
        {"too far each time: six lost steps", 1800, 100, {90, -90, 45, -45, 23, -23, 12, -12, 12, -12, 12}, 0},
    };
    for (const Case& entry : cases) {
        SimDesktop::shared().reset();
        delivered.clear();
        const ScrollTestPage page{.width = 200, .header = 0, .footer = 0, .content = entry.content, .frameHeight = 600};
        showPage(page, {100, 150}, entry.wheelSpeed);
        ScrollingCaptureSession* session = start();
        ASSERT_TRUE(session) << entry.name;
        timers.advance(0ms);
        session->toggleAutoScroll();
        timers.advance(30s);
        EXPECT_EQ(postedDistances(), entry.distances) << entry.name;
        ASSERT_EQ(delivered.size(), 1u) << entry.name;
        EXPECT_EQ(straight(delivered[0]), pictureOf(page.frame(entry.deliveredScroll))) << entry.name;
        EXPECT_FALSE(controller.busy()) << entry.name;
    }
}

TEST_F(ScrollingCaptureSessionTest, WithoutThePermissionTheButtonOnlyAsksForIt)
{
    SimDesktop& sim = SimDesktop::shared();
    sim.permissions.accessibility = false;
    sim.permissions.eventTap = false;
    showPage(ScrollTestPage{.width = 200, .frameHeight = 240}, {300, 200});
    ScrollingCaptureSession* session = start();
    timers.advance(0ms);
    auto* button = session->panelForTesting()->findChild<QPushButton*>("auto");
    EXPECT_EQ(button->toolTip(), "Needs the Accessibility permission to scroll for you");
    button->click();
    EXPECT_EQ(sim.accessibilityPrompts, 1);
    EXPECT_TRUE(sim.openedURLs.empty()) << "no settings page to open";
    EXPECT_FALSE(session->state().autoScrolling());
    timers.advance(2s);
    EXPECT_TRUE(sim.postedScrolls.empty());
    EXPECT_FALSE(session->hasEnded());
}

TEST_F(ScrollingCaptureSessionTest, DoneBeforeTheFirstPictureDeliversNothing)
{
    showPage(ScrollTestPage{.width = 200, .frameHeight = 240}, {300, 200});
    ScrollingCaptureSession* session = start();
    ASSERT_TRUE(session->borderFrameForTesting());
    ASSERT_TRUE(session->panelFrameForTesting());
    session->finish(true);
    EXPECT_FALSE(session->borderFrameForTesting()) << "the windows close at once";
    EXPECT_FALSE(session->panelFrameForTesting());
    timers.advance(1s);
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(controller.busy());
}

TEST_F(ScrollingCaptureSessionTest, ReturnEnterAndEscEndTheCaptureWhileTheAppIsActive)
{
    struct Case {
        int key;
        bool keeps;
    };
    for (const Case& entry : {Case{keycode::returnKey, true}, Case{keycode::keypadEnter, true}, Case{keycode::escape, false}}) {
        SimDesktop& sim = SimDesktop::shared();
        sim.reset();
        delivered.clear();
        showPage(ScrollTestPage{.width = 200, .frameHeight = 240}, {300, 200});
        ScrollingCaptureSession* session = start();
        timers.advance(0ms);
        sim.makeFront(sim.selfPid());
        session->panelForTesting()->makeKey();
        settle();
        sim.pressKey(entry.key, entry.key == keycode::keypadEnter ? desktop::modifier::numericPad : 0);
        sim.deliverPostedEvents();
        settle();
        EXPECT_TRUE(session->hasEnded()) << entry.key;
        timers.advance(0ms);
        EXPECT_EQ(delivered.size(), entry.keeps ? 1u : 0u) << entry.key;
        EXPECT_FALSE(controller.busy()) << entry.key;
    }
}

TEST_F(ScrollingCaptureSessionTest, EscTypedIntoAnotherApplicationCancelsAndOtherKeysReachIt)
{
    SimDesktop& sim = SimDesktop::shared();
    showPage(ScrollTestPage{.width = 200, .frameHeight = 240}, {300, 200});
    ScrollingCaptureSession* session = start();
    timers.advance(0ms);
    ASSERT_FALSE(sim.isSelfFront());
    const desktop::SimApplication* front = sim.application(sim.frontPid());
    sim.pressKey(keycode::returnKey);
    sim.pressKey(keycode::a);
    sim.deliverPostedEvents();
    settle();
    EXPECT_FALSE(session->hasEnded()) << "Return in another application is its own";
    EXPECT_EQ(front->received.size(), 4u);
    sim.pressKey(keycode::escape);
    sim.deliverPostedEvents();
    settle();
    EXPECT_TRUE(session->hasEnded());
    timers.advance(1s);
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(controller.busy());
}

// The frame source of the screen, failing from a given call on.
desktop::FrameSource failingAfter(int pictures, const desktop::Screen& screen, const desktop::Rect& area)
{
    desktop::FrameSource real = desktop::ScreenCapture::shared().regionSource(screen, area);
    return [real, pictures, calls = 0]() mutable {
        if (++calls > pictures)
            throw desktop::ScreenCaptureError(desktop::ScreenCaptureError::Kind::noDisplay, "the display went away");
        return real();
    };
}

TEST_F(ScrollingCaptureSessionTest, AFailingSourceKeepsWhatWasStitchedAndSaysWhy)
{
    // Two steps of 40 points reach the end of the page.
    const ScrollTestPage page{.width = 200, .content = 240 - 16 + 160, .frameHeight = 240};
    const std::uint32_t window = showPage(page, {300, 200});
    const Rect area = makeRect(300, 200, 100, 120);
    starter.start(primary(), area, failingAfter(5, primary(), pageFrame));
    timers.advance(0ms); // pictures 1 and 2
    server().scrollWindow(window, 40);
    timers.advance(60ms); // 3 and 4
    server().scrollWindow(window, 40);
    timers.advance(60ms); // 5, then the failure
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(straight(delivered[0]), pictureOf(page.full()));
    EXPECT_EQ(toastText(), "Scrolling capture ended early: That screen is not available for capture.");
    EXPECT_FALSE(starter.session());
    timers.advance(1s);
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(ScrollingCaptureSessionTest, ASourceFailingAtOnceIsReportedWithNothingDelivered)
{
    showPage(ScrollTestPage{.width = 200, .frameHeight = 240}, {300, 200});
    starter.start(primary(), makeRect(300, 200, 100, 120), failingAfter(0, primary(), pageFrame));
    timers.advance(0ms);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(toastText(), "Capture failed: That screen is not available for capture.");
    EXPECT_FALSE(starter.session());
}

TEST_F(ScrollingCaptureSessionTest, APictureOfAnotherSizeStopsTheLoopButKeepsTheSession)
{
    const ScrollTestPage page{.width = 200, .frameHeight = 240};
    showPage(page, {300, 200});
    int calls = 0;
    const QImage first = pictureOf(page.frame(0));
    starter.start(primary(), makeRect(300, 200, 100, 120), [&] {
        ++calls;
        return calls == 1 ? first : first.scaled(100, 120);
    });
    timers.advance(1s);
    EXPECT_EQ(calls, 2) << "no picture after the one that did not fit";
    ScrollingCaptureSession* session = starter.session();
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->panelFrameForTesting());
    session->finish(true);
    timers.advance(0ms);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(straight(delivered[0]), pictureOf(page.frame(0)));
}

TEST_F(ScrollingCaptureSessionTest, AFullCanvasFinishesAtOnceWithoutAnotherPicture)
{
    int calls = 0;
    QImage tall(8, ScrollingCaptureSession::maxRows, QImage::Format_RGBA8888);
    tall.fill(Qt::darkCyan);
    starter.start(primary(), makeRect(300, 200, 4, 100), [&] {
        ++calls;
        return tall;
    });
    timers.advance(0ms);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].height(), ScrollingCaptureSession::maxRows);
    EXPECT_FALSE(starter.session());
}

} // namespace
} // namespace quillmere

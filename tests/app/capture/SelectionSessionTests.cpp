#include "SelectionTestSupport.h"

#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "platform/desktop/Pasteboard.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace testing;
using Kind = Selection::Kind;

class SelectionSessionTest : public OverlayTest {
protected:
    void TearDown() override
    {
        if (FloatingPanel* panel = Toast::current())
            panel->orderOut();
    }

    static void press(int keyCode, ModifierFlags modifiers = 0)
    {
        SimDesktop::shared().pressKey(keyCode, modifiers);
        SimDesktop::shared().deliverPostedEvents();
    }
};

TEST_F(SelectionSessionTest, OneWindowPerScreenOnTopAndTheOneUnderThePointerHasTheKeyboard)
{
    const auto probe = SessionProbe::make(SelectionMode::area);
    probe->session->begin();
    const auto windows = probe->session->windowsForTesting();
    ASSERT_EQ(windows.size(), 2u);
    for (SelectionWindow* window : windows) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(window->windowFlags() & Qt::X11BypassWindowManagerHint);
    }
    EXPECT_EQ(screens::fromQt(QRectF(windows[1]->geometry())), screens::all().at(1).frame);
    EXPECT_TRUE(SimDesktop::shared().isSelfFront());
    EXPECT_EQ(QApplication::activeWindow(), windows[0]);
}

TEST_F(SelectionSessionTest, KeysChangeModesAndNoneReachesAnotherApplication)
{
    const auto probe = SessionProbe::make(SelectionMode::area);
    probe->session->begin();
    SimApplication* finder = SimDesktop::shared().application("com.apple.finder");
    ASSERT_TRUE(finder);
    press(keycode::r);
    EXPECT_EQ(probe->session->mode(), SelectionMode::ruler);
    press(keycode::p);
    EXPECT_EQ(probe->session->mode(), SelectionMode::colour);
    press(keycode::a);
    press(keycode::space);
    EXPECT_EQ(probe->session->mode(), SelectionMode::colour);
    EXPECT_TRUE(finder->received.empty());
    EXPECT_FALSE(probe->session->isFinished());

    press(keycode::escape, modifier::command);
    probe->settle();
    ASSERT_EQ(probe->delivered.size(), 1u);
    EXPECT_EQ(probe->delivered.front().kind, Kind::cancelled);
    EXPECT_TRUE(probe->session->windowsForTesting().empty());
}

TEST_F(SelectionSessionTest, TwoFinishesDeliverOnceAndLater)
{
    const auto probe = SessionProbe::make(SelectionMode::area);
    probe->session->begin();
    const desktop::ScreenShot shot = probe->view(0).shot();
    probe->session->finish(Selection::cancelled());
    probe->session->finish(Selection::screen(shot));
    EXPECT_TRUE(probe->delivered.empty()) << "the completion runs on a later turn";
    probe->settle();
    ASSERT_EQ(probe->delivered.size(), 1u);
    EXPECT_EQ(probe->delivered.front().kind, Kind::cancelled);
}

TEST_F(SelectionSessionTest, ReturnTakesTheRememberedAreaWhereItWasOrUnderThePointer)
{
    const Screen second = screens::all().at(1);
    const LastArea stored{second.displayID, makeRect(10, 20, 300, 200)};

    SimDesktop::shared().movePointer({100, 100});
    auto probe = SessionProbe::make(SelectionMode::area, {}, stored);
    ASSERT_TRUE(probe->session->lastArea());
    EXPECT_EQ(probe->session->lastArea()->window, 1);
    EXPECT_EQ(probe->view(1).ghost(), makeRect(10, 20, 300, 200));
    probe->session->begin();
    press(keycode::returnKey);
    probe->settle();
    ASSERT_EQ(probe->delivered.size(), 1u);
    EXPECT_EQ(probe->delivered.front().kind, Kind::area);
    EXPECT_EQ(probe->delivered.front().shot.screen, second);
    EXPECT_EQ(probe->delivered.front().rect, makeRect(10, 20, 300, 200));

    // A display that is gone: the screen under the pointer shows it.
    SimDesktop::shared().movePointer({second.frame.midX(), second.frame.midY()});
    probe = SessionProbe::make(SelectionMode::area, {}, LastArea{12345, makeRect(10, 20, 300, 200)});
    ASSERT_TRUE(probe->session->lastArea());
    EXPECT_EQ(probe->session->lastArea()->window, 1);
    // With the pointer on no screen: the first.
    SimDesktop::shared().movePointer({-5000, -5000});
    probe = SessionProbe::make(SelectionMode::area, {}, LastArea{12345, makeRect(10, 20, 300, 200)});
    ASSERT_TRUE(probe->session->lastArea());
    EXPECT_EQ(probe->session->lastArea()->window, 0);
}

TEST_F(SelectionSessionTest, ADigitCopiesThatFormatOfTheColourUnderThePointerAndCancels)
{
    const auto probe = SessionProbe::make(SelectionMode::colour);
    probe->session->begin();
    const auto colour = probe->view(0).currentColour();
    ASSERT_TRUE(colour);
    press(keycode::digit2);
    probe->settle();
    const std::string rgb = colour->formats().at(1);
    EXPECT_EQ(desktop::Pasteboard::general().string(desktop::pasteboardType::string), rgb);
    ASSERT_EQ(probe->delivered.size(), 1u);
    EXPECT_EQ(probe->delivered.front().kind, Kind::cancelled);
    ASSERT_TRUE(Toast::current());
    EXPECT_EQ(Toast::current()->findChild<QLabel*>("message")->text(), QString("Copied %1").arg(QString::fromStdString(rgb)));
}

} // namespace
} // namespace quillmere

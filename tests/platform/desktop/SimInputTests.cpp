#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/PointerMonitor.h"
#include "platform/desktop/Sound.h"
#include "platform/desktop/SyntheticEvents.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/WindowTraits.h"
#include "platform/desktop/Workspace.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// What the simulated desktop offers beside keys: the pointer, synthetic
// pointer input, secure entry, revealing and opening, the shutter.

namespace quillmere::desktop {
namespace {

// A window that notes the keys it is handed.
class KeyNotingWindow : public QWidget {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class SimInputTest : public ::testing::Test {
protected:
    void SetUp() override { sim().reset(); }
    static SimDesktop& sim() { return SimDesktop::shared(); }
};

TEST_F(SimInputTest, PointerMonitorsHearMovesAndClicksAndTapsHearClicks)
{
    std::vector<Point> moves;
    std::vector<std::pair<Point, PointerButton>> downs;
    int tapClicks = 0;
    GlobalPointerMonitor monitor([&](Point at) { moves.push_back(at); },
                                 [&](Point at, PointerButton button) { downs.emplace_back(at, button); });
    EventTap tap([](const KeyEvent&) { return true; }, [&] { ++tapClicks; });
    ASSERT_TRUE(monitor.isActive());

    sim().movePointer({100, 200});
    sim().clickPointer();
    sim().movePointer({300, 50});
    sim().clickPointer(PointerButton::right);
    EXPECT_EQ(moves, (std::vector<Point>{{100, 200}, {300, 50}}));
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0], (std::pair{Point{100, 200}, PointerButton::left}));
    EXPECT_EQ(downs[1], (std::pair{Point{300, 50}, PointerButton::right}));
    EXPECT_EQ(tapClicks, 2);
}

TEST_F(SimInputTest, SyntheticPointerInputIsRecordedAndMovesThePointer)
{
    const events::MouseEvent down{events::MouseEvent::Type::leftDown, {40, 60}, modifier::command};
    EXPECT_TRUE(events::postMouse(down));
    EXPECT_TRUE(events::postScroll({500, 400}, -120));
    EXPECT_TRUE(events::warpPointer({700, 300}));
    EXPECT_EQ(sim().postedMouseEvents, std::vector<events::MouseEvent>{down});
    ASSERT_EQ(sim().postedScrolls.size(), 1u);
    EXPECT_EQ(sim().postedScrolls[0].location, (Point{500, 400}));
    EXPECT_EQ(sim().postedScrolls[0].pixels, -120);
    EXPECT_EQ(sim().pointerLocation(), (Point{700, 300}));
}

TEST_F(SimInputTest, NobodyWatchesKeysTypedIntoSecureEntry)
{
    const auto editor = sim().addApplication("Editor", "com.example.editor");
    sim().makeFront(editor);
    int tapped = 0, monitored = 0;
    EventTap tap([&](const KeyEvent&) {
        ++tapped;
        return true;
    }, [] {});
    GlobalKeyMonitor monitor([&](const KeyEvent&) { ++monitored; });

    sim().permissions.secureKeyboardEntry = true;
    sim().pressKey(keycode::p);
    sim().deliverPostedEvents();
    EXPECT_EQ(tapped, 0);
    EXPECT_EQ(monitored, 0);
    EXPECT_EQ(sim().application(editor)->text, "p") << "the keys still reach the application";

    sim().permissions.secureKeyboardEntry = false;
    sim().pressKey(keycode::q);
    sim().deliverPostedEvents();
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(monitored, 1);
}

TEST_F(SimInputTest, RevealingOpeningAndActivatingAreRecorded)
{
    Workspace& workspace = Workspace::shared();
    const std::vector<QUrl> files{QUrl::fromLocalFile("/tmp/a.png"), QUrl::fromLocalFile("/tmp/b.png")};
    workspace.reveal(files);
    workspace.reveal({});
    EXPECT_EQ(sim().revealedFiles, std::vector<std::vector<QUrl>>{files});

    std::optional<bool> opened;
    workspace.open(QUrl("mailto:help@example.com"), [&](bool result) { opened = result; });
    EXPECT_FALSE(opened) << "the answer comes later";
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 1000));
    EXPECT_TRUE(*opened);
    EXPECT_EQ(sim().openedURLs.back(), QUrl("mailto:help@example.com"));

    QWidget window;
    window.show();
    EXPECT_FALSE(workspace.isSelfFront());
    EXPECT_TRUE(workspace.activateWindow(&window, 0));
    EXPECT_TRUE(workspace.isSelfFront());
}

TEST_F(SimInputTest, TheShutterIsASoundOfItsOwn)
{
    sound::shutter();
    sound::beep();
    EXPECT_EQ(sim().sounds, (std::vector<std::string>{"shutter", "beep"}));
}

TEST_F(SimInputTest, AKeyPostedToAWindowWaitsItsTurnAndReachesOnlyThatWindow)
{
    KeyNotingWindow window;
    window.show();
    const auto finder = sim().frontPid();
    int tapped = 0;
    EventTap tap([&](const KeyEvent&) { return ++tapped, true; }, [] {});

    EXPECT_TRUE(events::postKey(makeKeyEvent(keycode::a, 0)));
    EXPECT_TRUE(events::postKeyToWindow(makeKeyEvent(keycode::rightArrow, 0), &window));
    EXPECT_TRUE(window.keys.empty()) << "posted, not sent";
    sim().deliverPostedEvents();
    EXPECT_EQ(window.keys, std::vector<int>{Qt::Key_Right});
    EXPECT_EQ(sim().application(finder)->received.size(), 1u) << "only the unaddressed key went to the front app";
    EXPECT_EQ(tapped, 1) << "the session's taps see only the unaddressed key";

    auto gone = std::make_unique<KeyNotingWindow>();
    EXPECT_TRUE(events::postKeyToWindow(makeKeyEvent(keycode::returnKey, 0), gone.get()));
    gone.reset();
    sim().deliverPostedEvents();
    EXPECT_FALSE(events::postKeyToWindow(makeKeyEvent(keycode::returnKey, 0), nullptr));
}

TEST_F(SimInputTest, APanelShownWithoutBeingMadeKeyLeavesTheKeyboardWhereItWas)
{
    QWidget key;
    key.show();
    key.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&key));

    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    panel.setAttribute(Qt::WA_ShowWithoutActivating);
    markNonActivating(&panel);
    panel.show();
    QTest::qWait(50);
    EXPECT_TRUE(key.isActiveWindow());
    EXPECT_FALSE(panel.isActiveWindow());

    key.hide();
    panel.hide();
    panel.show();
    QTest::qWait(50);
    EXPECT_FALSE(panel.isActiveWindow()) << "with no window holding the keyboard, none gets it";
}

} // namespace
} // namespace quillmere::desktop

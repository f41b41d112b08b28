#include "app/base/Preferences.h"
#include "app/kit/ShelfPanel.h"
#include "app/main/AppDelegate.h"
#include "app/shelf/ShelfController.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/PointerMonitor.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SyntheticEvents.h"
#include "platform/desktop/WindowShape.h"
#include "tests/app/clipboard/LiveClients.h"
#include "tests/support/LiveX.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

// The shelf of the whole app on a real X server with a window manager, over
// another client's text field: a copy peeks without taking the keyboard or
// the clicks, the hot key opens the shelf with the keyboard, Return pastes
// into the field, and resting the pointer at the top middle opens it.

namespace quillmere {
namespace {

using namespace testing::live;

constexpr const char* peerTest = "LiveShelfPeer.TextField";
constexpr double peekSeconds = 2;
// Where the peer's field stands: under the shelf's window, beside its ribbon.
constexpr QPoint peerAt{100, 300};

// The other client: a text field that reports its text, caret and presses.
TEST(LiveShelfPeer, TextField)
{
    if (!qEnvironmentVariableIsSet(peerFlag))
        GTEST_SKIP() << "the text field another live test starts";
    serveTextField("Shelf peer", QRect(peerAt, QSize(600, 40)));
}

class LiveShelfChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUILLMERE_LIVE_CHILD_ONLY();
        ASSERT_EQ(desktop::backend(), desktop::Backend::live);
        Preferences& preferences = Preferences::shared();
        preferences.setWelcomed(true);
        preferences.setHistoryStyle(Preferences::HistoryStyle::shelf);
        preferences.setPasteDirectly(true);
        preferences.setPeekOnCopy(true);
        preferences.setPeekSeconds(peekSeconds);
        preferences.setOpenShelfOnHover(true);
        delegate.applicationDidFinishLaunching();
        ASSERT_TRUE(delegate.shelf());
        ASSERT_TRUE(peer.start()) << "the text field did not show";
        // The first clip the shelf sees never peeks.
        ASSERT_TRUE(copies(QByteArray("seen first by ") + ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ASSERT_TRUE(closed());
    }

    ShelfController& shelf() { return *delegate.shelf(); }

    // Another client copies the text and the history records it.
    bool copies(const QByteArray& text)
    {
        const auto newest = [&] {
            const auto item = delegate.store()->mostRecentlyUsed();
            return item ? QByteArray::fromStdString(item->text) : QByteArray();
        };
        return xclipCopies(text) && QTest::qWaitFor([&] { return newest() == text; }, 5000);
    }

    // The keys xdotool types reach the peer's field.
    bool peerHasTheKeyboard(const QString& typed)
    {
        const QString before = (peer.read(), peer.text());
        return xdotool({"type", "--delay", "30", typed})
            && QTest::qWaitFor([&] { return peer.read(), peer.text() == before + typed; }, 5000);
    }

    bool opensWithTheKeyboard()
    {
        return QTest::qWaitFor([&] { return shelf().isOpen() && shelf().panel().isActiveWindow(); }, 5000);
    }

    bool closed() { return QTest::qWaitFor([&] { return !shelf().panel().isVisible(); }, 5000); }

    AppDelegate delegate;
    TextFieldPeer peer{peerTest};
};

TEST_F(LiveShelfChild, ACopyPeeksWithoutTakingKeysOrClicksAndGoes)
{
    ShelfPanel& panel = shelf().panel();
    ASSERT_TRUE(copies("peeked words"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible() && shelf().state().peek(); }, 5000));
    QElapsedTimer shown;
    shown.start();
    EXPECT_EQ(QString::fromStdString(shelf().state().peek()->text), "peeked words");
    EXPECT_FALSE(panel.isActiveWindow());
    ASSERT_TRUE(desktop::inputRegion(&panel));
    EXPECT_TRUE(desktop::inputRegion(&panel)->isEmpty());

    if (const QString folder = qEnvironmentVariable("QUILLMERE_SHELF_PICTURES"); !folder.isEmpty()) {
        QTest::qWait(500); // the ribbon has dropped
        run("import", {"-window", "root", QDir(folder).filePath("LivePeek.png")});
    }

    // A press on the field below the peeking window reaches the field.
    const QPoint target = peerAt + QPoint(300, 20);
    ASSERT_TRUE(panel.geometry().contains(target)) << "the field is not under the shelf's window";
    ASSERT_TRUE(xdotool({"mousemove", QString::number(target.x()), QString::number(target.y()), "click", "1"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.read(), peer.clicks() >= 1; }, 5000)) << "the press stayed in the shelf";
    EXPECT_TRUE(panel.isVisible()) << "the peek ended before the press";

    // Gone "history.peekSeconds" and the fade later, the field still with the keyboard.
    ASSERT_TRUE(closed());
    const double seconds = shown.elapsed() / 1000.0;
    EXPECT_GE(seconds, peekSeconds);
    EXPECT_LE(seconds, peekSeconds + 0.35 + 1.5); // generous for a loaded machine
    std::printf("[shelf] the peek was gone %.2f s after it showed\n", seconds);
    EXPECT_TRUE(peerHasTheKeyboard("ok"));
}

TEST_F(LiveShelfChild, TheHotKeyOpensWithTheKeyboardAndReturnPastesIntoTheField)
{
    ASSERT_TRUE(copies("pasted from the shelf"));
    ASSERT_TRUE(closed()); // the peek ends first
    ShelfPanel& panel = shelf().panel();
    const desktop::Rect screen = desktop::screens::main()->frame;

    ASSERT_TRUE(xdotool({"key", "alt+c"}));
    ASSERT_TRUE(opensWithTheKeyboard()) << "the hot key did not bring the shelf up with the keyboard";
    EXPECT_EQ(panel.frame().maxY(), screen.maxY());
    EXPECT_EQ(panel.frame().midX(), screen.midX());
    ASSERT_TRUE(desktop::inputRegion(&panel));
    EXPECT_EQ(*desktop::inputRegion(&panel), QRegion(panel.rect()));
    if (const QString folder = qEnvironmentVariable("QUILLMERE_SHELF_PICTURES"); !folder.isEmpty()) {
        QTest::qWait(600); // the drop and the cards settle
        run("import", {"-window", "root", QDir(folder).filePath("LiveOpenShelf.png")});
    }

    // Escape closes it and the field has the keyboard again.
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_TRUE(closed());
    EXPECT_TRUE(peerHasTheKeyboard("a"));

    // Return pastes the newest copy into the field.
    ASSERT_TRUE(xdotool({"key", "alt+c"}));
    ASSERT_TRUE(opensWithTheKeyboard());
    ASSERT_TRUE(shelf().model().selected());
    EXPECT_EQ(QString::fromStdString(shelf().model().selected()->text), "pasted from the shelf");
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(closed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.read(), peer.text() == "apasted from the shelf"; }, 5000))
        << peer.text().toStdString();
    EXPECT_TRUE(peerHasTheKeyboard("!"));
}

TEST_F(LiveShelfChild, RestingAtTheTopMiddleOpensAndLeavingCloses)
{
    ASSERT_TRUE(copies("rested"));
    ASSERT_TRUE(closed());
    const desktop::Rect screen = desktop::screens::main()->frame;
    // Moves through XTest, as a device makes them (a warp reports none).
    const auto moveTo = [&](double yDown) {
        return desktop::events::postMouse({desktop::events::MouseEvent::Type::moved, {screen.midX(), screen.maxY() - yDown}});
    };

    // A button held in another client counts as pressed desktop-wide.
    ASSERT_TRUE(xdotool({"mousemove", "720", "600", "mousedown", "1"}));
    EXPECT_TRUE(QTest::qWaitFor([] { return desktop::pressedMouseButtons() == 1; }, 3000));
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    EXPECT_TRUE(QTest::qWaitFor([] { return desktop::pressedMouseButtons() == 0; }, 3000));
    ASSERT_TRUE(moveTo(100));

    ASSERT_TRUE(moveTo(0));
    QElapsedTimer rested;
    rested.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shelf().isOpen(); }, 5000)) << "resting at the top middle did nothing";
    EXPECT_GE(rested.elapsed(), 280 - 60);
    EXPECT_TRUE(shelf().openedByHover());
    EXPECT_TRUE(opensWithTheKeyboard());

    // Among the cards it stays; well below them it goes.
    ASSERT_TRUE(moveTo(200));
    QTest::qWait(700);
    EXPECT_TRUE(shelf().isOpen());
    ASSERT_TRUE(moveTo(800));
    EXPECT_TRUE(closed()) << "leaving did not close the shelf";
    EXPECT_TRUE(peerHasTheKeyboard("b"));

    // What a move costs away from the zone and beside the middle of the top
    // edge, and what the app spends while the pointer rests.
    constexpr int moves = 500;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < moves; ++i)
        shelf().pointerEvent(false, false, desktop::Point{screen.midX() + 121 + i % 200, screen.maxY() - i % 3});
    const double perMove = clock.nsecsElapsed() / 1e6 / moves;
    const auto cpuSeconds = [] {
        timespec used{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
        return used.tv_sec + used.tv_nsec / 1e9;
    };
    const double before = cpuSeconds();
    QTest::qWait(1000);
    const double resting = cpuSeconds() - before;
    std::printf("[bench] shelf pointer move away from the zone: %.4f ms; app CPU in 1 s of rest: %.1f ms\n", perMove,
                resting * 1000);
    std::fflush(stdout);
    EXPECT_FALSE(shelf().isHoverWaiting());
}

TEST(LiveShelf, PeeksOpensAndPastesUnderXvfbWithAWindowManager)
{
    if (::quillmere::testing::isLiveChild() || qEnvironmentVariableIsSet(peerFlag))
        GTEST_SKIP();
    for (const char* program : {"xdotool", "xclip", "openbox"})
        ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty()) << program << " is missing (scripts/setup.sh installs it)";
    const ::quillmere::testing::XServer server({QSize(1440, 900), true});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const auto child = ::quillmere::testing::runLiveChild(server, "LiveShelfChild.*", 110000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
    child.printBenchLine();
}

} // namespace
} // namespace quillmere

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardPanelController.h"
#include "app/main/AppDelegate.h"
#include "core/history/ClipLook.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Backend.h"
#include "tests/app/clipboard/LiveClients.h"
#include "tests/support/LiveX.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

// The history list panel of the whole app on a real X server with a window
// manager: the hot key opens it over another client's text field, and
// Return pastes the chosen copy into that field.

namespace quillmere {
namespace {

using namespace testing::live;

class LiveHistoryPanelChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUILLMERE_LIVE_CHILD_ONLY();
        ASSERT_EQ(desktop::backend(), desktop::Backend::live);
        Preferences& preferences = Preferences::shared();
        preferences.setWelcomed(true);
        preferences.setHistoryStyle(Preferences::HistoryStyle::window);
        preferences.setPasteDirectly(true);
        delegate.applicationDidFinishLaunching();
        ASSERT_TRUE(delegate.clipboardPanel());

        ASSERT_TRUE(peer.start()) << "the text field did not show";
    }

    AppDelegate delegate;
    TextFieldPeer peer;
};

TEST_F(LiveHistoryPanelChild, ReturnPastesTheChosenCopyIntoTheFieldInFront)
{
    ClipboardPanelController& panel = *delegate.clipboardPanel();
    for (const char* copy : {"first pick", "second pick"}) {
        const long before = delegate.store()->count();
        ASSERT_TRUE(xclipCopies(copy));
        ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.store()->count() == before + 1; }, 3000)) << copy;
    }
    ASSERT_TRUE(xdotool({"key", "alt+c"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible() && panel.panel().isActiveWindow(); }, 3000))
        << "the hot key did not bring the panel up with the keyboard";
    ASSERT_TRUE(xdotool({"type", "--delay", "30", "first"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.model().items().size() == 1; }, 3000));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.isVisible(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.read(), peer.text() == "first pick"; }, 5000))
        << peer.text().toStdString();

    // The hot key again, then Escape twice: the search empties, then the panel goes.
    ASSERT_TRUE(xdotool({"key", "alt+c"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible() && panel.panel().isActiveWindow(); }, 3000));
    ASSERT_TRUE(xdotool({"type", "--delay", "30", "zz"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.model().query() == "zz"; }, 3000));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.model().query().empty(); }, 3000));
    EXPECT_TRUE(panel.isVisible());
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.isVisible(); }, 3000));
}

// A screen reader's press on a row, through AT-SPI: the row's clip is
// pasted into the field in front, as Return pastes it.
TEST_F(LiveHistoryPanelChild, AScreenReadersPressOnARowPastesItAsReturnDoes)
{
    ClipboardPanelController& panel = *delegate.clipboardPanel();
    for (const char* copy : {"read aloud", "pressed by name"}) {
        const long before = delegate.store()->count();
        ASSERT_TRUE(xclipCopies(copy));
        ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.store()->count() == before + 1; }, 3000)) << copy;
    }
    ASSERT_TRUE(xdotool({"key", "alt+c"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible() && panel.panel().isActiveWindow(); }, 3000));
    // The second row, not the selected first one.
    ASSERT_GE(panel.model().items().size(), 2u);
    const ClipItem row = panel.model().items()[1];
    ASSERT_EQ(row.text, "read aloud");
    const QString name = QString::fromStdString(
        ClipLook::spoken(row, [](std::string_view english) { return L(std::string(english)).toStdString(); }));

    QProcess checker;
    checker.start("/usr/bin/python3", {QStringLiteral(QUILLMERE_SOURCE_DIR "/tests/support/atspi_press.py"), name, "20"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return checker.state() == QProcess::NotRunning; }, 30000));
    const QByteArray said = checker.readAllStandardOutput() + checker.readAllStandardError();
    ASSERT_TRUE(said.contains("PRESSED")) << said.toStdString();
    EXPECT_TRUE(said.contains("ROLE push button")) << said.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.isVisible(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.read(), peer.text() == "read aloud"; }, 5000))
        << peer.text().toStdString();
}

TEST(LiveHistoryPanel, OpensPastesAndClosesUnderXvfbWithAWindowManager)
{
    if (::quillmere::testing::isLiveChild() || qEnvironmentVariableIsSet(peerFlag))
        GTEST_SKIP();
    for (const char* program : {"xdotool", "xclip", "openbox", "dbus-daemon", "/usr/bin/python3"})
        ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty()) << program << " is missing (scripts/setup.sh installs it)";
    const ::quillmere::testing::XServer server({QSize(1440, 900), true});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // A session bus of its own, on which the accessibility bus starts when
    // the app asks for it; the app speaks AT-SPI on it.
    const ::quillmere::testing::SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    QProcessEnvironment environment = bus.environment();
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    const auto child = ::quillmere::testing::runLiveChild(server, "LiveHistoryPanelChild.*", 150000, environment);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere

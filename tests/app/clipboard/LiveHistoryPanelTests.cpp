#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardPanelController.h"
#include "app/main/AppDelegate.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Backend.h"
#include "tests/app/clipboard/LiveClients.h"
#include "tests/support/LiveX.h"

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

TEST(LiveHistoryPanel, OpensPastesAndClosesUnderXvfbWithAWindowManager)
{
    if (::quillmere::testing::isLiveChild() || qEnvironmentVariableIsSet(peerFlag))
        GTEST_SKIP();
    for (const char* program : {"xdotool", "xclip", "openbox"})
        ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty()) << program << " is missing (scripts/setup.sh installs it)";
    const ::quillmere::testing::XServer server({QSize(1440, 900), true});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const auto child = ::quillmere::testing::runLiveChild(server, "LiveHistoryPanelChild.*", 110000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere

#include "app/base/Preferences.h"
#include "app/clipboard/TypingHelpers.h"
#include "app/main/AppDelegate.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Backend.h"
#include "tests/app/clipboard/LiveClients.h"
#include "tests/support/LiveX.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

// The typing aids of the whole app on a real X server: another client's
// text field (a second copy of this program) takes the keys xdotool types,
// xclip plays the other applications copying.

namespace quillmere {
namespace {

using namespace testing::live;

// The other client: a text field that reports its text and caret on each change.
TEST(LiveTypingPeer, TextField)
{
    if (!qEnvironmentVariableIsSet(peerFlag))
        GTEST_SKIP() << "the text field another live test starts";
    serveTextField("Typing peer");
}

class LiveTypingChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUILLMERE_LIVE_CHILD_ONLY();
        ASSERT_EQ(desktop::backend(), desktop::Backend::live);
        Preferences& preferences = Preferences::shared();
        preferences.setSnippets({{Uuid::random(), "hw", "Hello {cursor}world"}, {Uuid::random(), "addr", "12 Main St"}});
        preferences.setSnippetsEnabled(true);
        preferences.setWelcomed(true); // no window takes the focus from the field
        delegate.applicationDidFinishLaunching();
        ASSERT_TRUE(delegate.typing());
        ASSERT_TRUE(delegate.typing()->tap().isRunning());

        ASSERT_TRUE(peer.start()) << "the text field did not show";
    }

    bool fieldShows(const QString& expected, int expectedCaret)
    {
        return QTest::qWaitFor([&] { return peer.read(), peer.text() == expected && peer.caret() == expectedCaret; }, 5000);
    }

    bool expansionDone()
    {
        return QTest::qWaitFor([&] { return !delegate.typing()->expander().isBusy(); }, 3000);
    }

    AppDelegate delegate;
    TextFieldPeer peer;
};

TEST_F(LiveTypingChild, AnAbbreviationExpandsInAnotherClientAndTheClipboardComesBack)
{
    const long before = delegate.store()->count();
    ASSERT_TRUE(xclipCopies("the user's copy"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.store()->count() == before + 1; }, 3000));
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "say hw"}));
    ASSERT_TRUE(fieldShows("say Hello world", 10)) << peer.text().toStdString() << " @" << peer.caret();
    ASSERT_TRUE(expansionDone());
    EXPECT_EQ(clipboardText(), QByteArray("the user's copy"));
    EXPECT_EQ(delegate.store()->count(), before + 1) << "neither the snippet nor the restored copy is recorded";
}

TEST_F(LiveTypingChild, ACopyMadeWhileTheSnippetHoldsTheClipboardStays)
{
    ASSERT_TRUE(xclipCopies("older copy"));
    // xclip takes the clipboard as soon as its input ends: started now, it
    // copies within the half second however busy the machine is.
    QProcess copier;
    copier.start("xclip", {"-selection", "clipboard", "-i"});
    ASSERT_TRUE(copier.waitForStarted(5000));
    copier.write("fresh copy");
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "addr"}));
    ASSERT_TRUE(fieldShows("12 Main St", 10)) << peer.text().toStdString();
    ASSERT_TRUE(delegate.typing()->expander().isBusy());
    copier.closeWriteChannel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return copier.state() == QProcess::NotRunning; }, 5000));
    ASSERT_TRUE(expansionDone()); // a restore would have happened by now
    EXPECT_EQ(clipboardText(), QByteArray("fresh copy"));
}

TEST_F(LiveTypingChild, ThePasteStackPastesThreeCopiesInOrder)
{
    PasteStackController& stack = delegate.typing()->pasteStack();
    ASSERT_TRUE(xdotool({"key", "ctrl+alt+shift+v"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack.active(); }, 3000)) << "the paste-stack chord did nothing";
    for (const char* copy : {"one ", "two ", "three "}) {
        const int queued = stack.stack().count();
        ASSERT_TRUE(xclipCopies(copy));
        ASSERT_TRUE(QTest::qWaitFor([&] { return stack.stack().count() == queued + 1; }, 3000)) << copy;
    }
    ASSERT_TRUE(xdotool({"key", "--delay", "150", "ctrl+v", "ctrl+v", "ctrl+v"}));
    EXPECT_TRUE(fieldShows("one two three ", 14)) << peer.text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stack.active(); }, 3000));
}

TEST(LiveTyping, TypingAidsUnderXvfb)
{
    if (::quillmere::testing::isLiveChild() || qEnvironmentVariableIsSet(peerFlag))
        GTEST_SKIP();
    for (const char* program : {"xdotool", "xclip"})
        ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty()) << program << " is missing (scripts/setup.sh installs it)";
    const ::quillmere::testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const auto child = ::quillmere::testing::runLiveChild(server, "LiveTypingChild.*", 110000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere

#include "platform/desktop/Backend.h"
#include "platform/desktop/Pasteboard.h"
#include "tests/support/LiveX.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

// The live pasteboard against a real X server: the parent test starts its
// own Xvfb and runs the child test of this program inside it under the xcb
// platform, where xclip plays the other application.

namespace quillmere::desktop {
namespace {

// Runs xclip while serving the clipboard from this process's event loop.
QByteArray runXclip(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess xclip;
    xclip.start("xclip", QStringList{"-selection", "clipboard"} + arguments);
    if (!xclip.waitForStarted(5000))
        return "<xclip did not start>";
    if (!input.isNull()) {
        xclip.write(input);
        xclip.closeWriteChannel();
    }
    if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
        return "<xclip did not finish>";
    return xclip.readAllStandardOutput();
}

TEST(LivePasteboardChild, RoundTripsTextAndCustomTypesWithAnotherClient)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(backend(), Backend::live);
    Pasteboard& board = Pasteboard::general();

    // Ours to theirs.
    board.clearContents();
    PasteboardItem item;
    item.setString(pasteboardType::string, "Grüße from Quillmere");
    item.setData("app.quillmere.self-copy", "marker");
    ASSERT_TRUE(board.writeItems({item}));
    EXPECT_EQ(QString::fromUtf8(runXclip({"-o", "-t", "UTF8_STRING"})), QString("Grüße from Quillmere"));
    EXPECT_EQ(runXclip({"-o", "-t", "app.quillmere.self-copy"}), QByteArray("marker"));
    const QByteArray targets = runXclip({"-o", "-t", "TARGETS"});
    EXPECT_TRUE(targets.contains("app.quillmere.self-copy")) << targets.toStdString();

    // Theirs to ours; their copy counts as a change.
    long before = board.changeCount();
    runXclip({"-i", "-t", "org.nspasteboard.ConcealedType"}, "secret");
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.changeCount() > before; }, 5000));
    EXPECT_EQ(board.data("org.nspasteboard.ConcealedType"), QByteArray("secret"));

    before = board.changeCount();
    runXclip({"-i"}, "typed elsewhere");
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.changeCount() > before; }, 5000));
    EXPECT_EQ(board.string(pasteboardType::string), "typed elsewhere");
}

TEST(LivePasteboard, RoundTripsWithXclipUnderXvfb)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("xclip").isEmpty()) << "xclip is missing (scripts/setup.sh installs it)";
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();

    const testing::ChildRun child = testing::runLiveChild(server, "LivePasteboardChild.*", 60000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere::desktop

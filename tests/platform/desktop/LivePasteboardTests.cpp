#include "platform/desktop/Backend.h"
#include "platform/desktop/Pasteboard.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

// The live pasteboard against a real X server: the parent test starts its
// own Xvfb and runs the child test of this program inside it under the xcb
// platform, where xclip plays the other application.

namespace quillmere::desktop {
namespace {

constexpr const char* childFlag = "QUILLMERE_LIVE_PASTEBOARD_CHILD";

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
    if (!qEnvironmentVariableIsSet(childFlag))
        GTEST_SKIP() << "runs inside the X server its parent test starts";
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
    if (qEnvironmentVariableIsSet(childFlag))
        GTEST_SKIP();
    const QString xvfbPath = QStandardPaths::findExecutable("Xvfb");
    if (xvfbPath.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_FALSE(QStandardPaths::findExecutable("xclip").isEmpty()) << "xclip is missing (scripts/setup.sh installs it)";

    QProcess xvfb;
    // -displayfd 1: the server picks a free display and names it on stdout.
    xvfb.start(xvfbPath, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    QByteArray display;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        display += xvfb.readAllStandardOutput();
        return display.contains('\n');
    }, 10000)) << "Xvfb did not report its display";

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(childFlag, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LivePasteboardChild.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    xvfb.terminate();
    xvfb.waitForFinished(5000);

    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_FALSE(output.contains("SKIPPED")) << output.toStdString();
}

} // namespace
} // namespace quillmere::desktop

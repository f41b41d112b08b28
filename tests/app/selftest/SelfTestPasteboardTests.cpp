#include "app/selftest/SelfTestPasteboard.h"
#include "platform/desktop/Backend.h"
#include "tests/support/LiveX.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using desktop::Pasteboard;
using desktop::PasteboardItem;
namespace type = desktop::pasteboardType;

// Two items of two types each: text with a file, and a second file with a
// type of this app's own.
std::vector<PasteboardItem> twoItems()
{
    PasteboardItem first;
    first.setString(type::string, "alpha Grüße");
    first.setString(type::fileURL, "file:///tmp/quillmere-a.txt");
    PasteboardItem second;
    second.setString(type::fileURL, "file:///tmp/quillmere-b.txt");
    second.setData("app.quillmere.note", "two");
    return {first, second};
}

TEST(SelfTestPasteboard, TwoItemsOfTwoTypesComeBackAndAnEmptyOneStaysEmpty)
{
    Pasteboard& board = Pasteboard::general();
    board.clearContents();
    ASSERT_TRUE(board.writeItems(twoItems()));
    const SelfTest::SavedPasteboard saved = SelfTest::savePasteboard();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved, twoItems());

    board.setString("the self-test's own copy");
    SelfTest::restorePasteboard(saved);
    EXPECT_EQ(board.items(), twoItems());

    const long before = board.changeCount();
    SelfTest::restorePasteboard({});
    EXPECT_TRUE(board.items().empty());
    EXPECT_GT(board.changeCount(), before) << "cleared even for an empty list";

    // The keeper puts it back on the way out of its scope, also by exception.
    board.writeItems(twoItems());
    try {
        const SelfTest::PasteboardKeeper keeper;
        board.setString("changed by a suite");
        throw std::runtime_error("suite failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(board.items(), twoItems());
}

// Runs xclip while serving the clipboard from this process's event loop.
QByteArray xclipOut(const QString& target)
{
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o", "-t", target});
    if (!xclip.waitForStarted(5000))
        return "<xclip did not start>";
    if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
        return "<xclip did not finish>";
    return xclip.readAllStandardOutput();
}

TEST(SelfTestPasteboardChild, TheXClipboardGetsBothItemsBack)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(desktop::backend(), desktop::Backend::live);
    Pasteboard& board = Pasteboard::general();
    board.clearContents();
    ASSERT_TRUE(board.writeItems(twoItems()));
    const SelfTest::SavedPasteboard saved = SelfTest::savePasteboard();
    board.setString("the self-test's own copy");
    EXPECT_EQ(xclipOut("UTF8_STRING"), QByteArray("the self-test's own copy"));

    SelfTest::restorePasteboard(saved);
    EXPECT_EQ(QString::fromUtf8(xclipOut("UTF8_STRING")), QString("alpha Grüße"));
    EXPECT_EQ(xclipOut("text/uri-list").trimmed(), QByteArray("file:///tmp/quillmere-a.txt\r\nfile:///tmp/quillmere-b.txt"));
    EXPECT_EQ(xclipOut("app.quillmere.note"), QByteArray("two"));
}

TEST(SelfTestPasteboard, SavedAndRestoredOnARealXServer)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("xclip").isEmpty()) << "xclip is missing (scripts/setup.sh installs it)";
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "SelfTestPasteboardChild.*", 60000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere

#include "platform/desktop/Backend.h"
#include "platform/desktop/Pasteboard.h"
#include "tests/support/LiveX.h"
#include "tests/support/SelectionOwner.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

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

TEST(LivePasteboardChild, MakesAProvidedTypeOnceAnotherClientAsksForIt)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    Pasteboard& board = Pasteboard::general();
    auto made = std::make_shared<int>(0);
    PasteboardItem item;
    item.setData(pasteboardType::png, "png bytes");
    item.setDataProvider(pasteboardType::tiff, [made] {
        ++*made;
        return std::optional<QByteArray>("tiff bytes");
    });
    board.clearContents();
    ASSERT_TRUE(board.writeItems({item}));

    const QByteArray targets = runXclip({"-o", "-t", "TARGETS"});
    EXPECT_TRUE(targets.contains("image/tiff")) << targets.toStdString();
    EXPECT_EQ(runXclip({"-o", "-t", "image/png"}), QByteArray("png bytes"));
    EXPECT_EQ(*made, 0) << "offered, and not made until asked for";
    EXPECT_EQ(runXclip({"-o", "-t", "image/tiff"}), QByteArray("tiff bytes"));
    EXPECT_EQ(runXclip({"-o", "-t", "image/tiff"}), QByteArray("tiff bytes"));
    EXPECT_EQ(*made, 1) << "made once for every client that asks";
    // This process reads its own copy as any reader does.
    EXPECT_EQ(board.data(pasteboardType::tiff), QByteArray("tiff bytes"));
}

TEST(LivePasteboardChild, TakesLargeCopiesInPiecesAndGivesUpOnOwnersThatStall)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    using testing::SelectionOwner;
    Pasteboard& board = Pasteboard::general();
    QByteArray large;
    for (int i = 0; large.size() < 3'000'000; ++i)
        large += "line " + QByteArray::number(i) + " of a copy sent in pieces\n";

    // Qt learns of the new owner from its event loop.
    auto ownerTakesOver = [&](long before) { return QTest::qWaitFor([&] { return board.changeCount() > before; }, 5000); };
    {
        const long before = board.changeCount();
        const SelectionOwner owner(SelectionOwner::Manner::incremental, large);
        ASSERT_TRUE(owner.owns());
        ASSERT_TRUE(ownerTakesOver(before));
        EXPECT_EQ(board.types(), std::vector<std::string>{pasteboardType::string});
        EXPECT_TRUE(board.data(pasteboardType::string) == large);
    }

    struct Stall {
        SelectionOwner::Manner manner;
        const char* reason;
    };
    for (const Stall stall : {Stall{SelectionOwner::Manner::silent, "did not answer"},
                              Stall{SelectionOwner::Manner::stopsMidway, "middle of a transfer"}}) {
        const long before = board.changeCount();
        const SelectionOwner owner(stall.manner, large);
        ASSERT_TRUE(owner.owns());
        ASSERT_TRUE(ownerTakesOver(before));
        QElapsedTimer clock;
        clock.start();
        try {
            (void)board.data(pasteboardType::string);
            ADD_FAILURE() << stall.reason << ": the read answered";
        } catch (const PasteboardUnanswered& error) {
            EXPECT_TRUE(std::string(error.what()).find(stall.reason) != std::string::npos) << error.what();
        }
        EXPECT_LT(clock.elapsed(), 2000) << stall.reason;
    }

    // The reader comes back for the next owner.
    const long before = board.changeCount();
    runXclip({"-i"}, "after the stalls");
    ASSERT_TRUE(ownerTakesOver(before));
    EXPECT_EQ(board.string(pasteboardType::string), "after the stalls");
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

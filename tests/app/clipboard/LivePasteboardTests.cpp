#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardWatcher.h"
#include "app/main/AppDelegate.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/foundation/Log.h"
#include "tests/app/clipboard/ClipboardFixture.h"
#include "tests/support/LiveX.h"
#include "tests/support/SelectionOwner.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The watcher on the live X11 clipboard: the parent test starts its own
// Xvfb and runs the child inside it, where xclip plays the other
// applications.

namespace quillmere {
namespace {

using namespace desktop;

// xclip forks a server for the copy and returns.
bool xclipCopies(const QString& target, const QByteArray& data)
{
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-i", "-t", target});
    if (!xclip.waitForStarted(5000))
        return false;
    xclip.write(data);
    xclip.closeWriteChannel();
    return QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000);
}

// A password manager's copy: text with the hint that it is a secret.
void copyHinted(const QByteArray& text)
{
    auto* mime = new QMimeData;
    mime->setData("text/plain", text);
    mime->setData("x-kde-passwordManagerHint", "secret");
    QGuiApplication::clipboard()->setMimeData(mime);
}

class LivePasteboardChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!::quillmere::testing::isLiveChild())
            GTEST_SKIP() << "runs inside the X server its parent test starts";
        ASSERT_EQ(backend(), Backend::live);
        watcher = std::make_unique<ClipboardWatcher>(
            Pasteboard::general(), fixture.preferences,
            [this](Copied copied, std::optional<std::string>) { delivered.push_back(std::move(copied)); });
        watcher->start();
    }

    // The next copy the watcher hands over, within two polls and a conversion.
    std::optional<Copied> next()
    {
        if (!QTest::qWaitFor([&] { return !delivered.empty(); }, 3000))
            return std::nullopt;
        Copied first = delivered.front();
        delivered.erase(delivered.begin());
        return first;
    }

    static void copyInProcess(const std::vector<std::pair<QString, QByteArray>>& formats)
    {
        auto* mime = new QMimeData;
        for (const auto& [format, data] : formats)
            mime->setData(format, data);
        QGuiApplication::clipboard()->setMimeData(mime);
    }

    ::quillmere::testing::ClipboardFixture fixture;
    std::unique_ptr<ClipboardWatcher> watcher;
    std::vector<Copied> delivered;
};

TEST_F(LivePasteboardChild, SleepsUntilTheServerAnnouncesACopy)
{
    // No poll runs: only the server's notice of a new owner brings the look.
    EXPECT_FALSE(watcher->isPolling());
    ASSERT_TRUE(xclipCopies("UTF8_STRING", "announced, not polled"));
    EXPECT_EQ(next(), Copied(CopiedText{"announced, not polled", {}}));
}

TEST_F(LivePasteboardChild, RecordsTextPicturesAndFilesOfOtherClients)
{
    ASSERT_TRUE(xclipCopies("UTF8_STRING", "Grüße aus xclip"));
    EXPECT_EQ(next(), Copied(CopiedText{"Grüße aus xclip", {}}));

    const QByteArray png = ::quillmere::testing::ClipboardFixture::pngBytes();
    ASSERT_TRUE(xclipCopies("image/png", png));
    EXPECT_EQ(next(), Copied(CopiedImage{CopiedBytes(png.begin(), png.end())}));

    ASSERT_TRUE(xclipCopies("text/uri-list", "file:///tmp/My%20File.txt\r\nhttps://example.com/\r\n"));
    EXPECT_EQ(next(), Copied(CopiedFiles{{"/tmp/My File.txt"}}));

    ASSERT_TRUE(xclipCopies("x-special/gnome-copied-files", "copy\nfile:///tmp/a%C3%A9\nfile:///tmp/b"));
    EXPECT_EQ(next(), Copied(CopiedFiles{{"/tmp/aé", "/tmp/b"}}));

    ASSERT_TRUE(xclipCopies("text/rtf", "{\\rtf1 only rich}"));
    QTest::qWait(1200);
    EXPECT_TRUE(delivered.empty()) << "RTF without plain text is no text copy";
}

TEST_F(LivePasteboardChild, PassesConcealedAndHintedCopiesBy)
{
    ASSERT_TRUE(xclipCopies("org.nspasteboard.ConcealedType", "secret"));
    copyHinted("hunter2");
    QTest::qWait(1200);
    copyInProcess({{"text/plain", "hunter3"}, {"org.nspasteboard.ConcealedType", ""}});
    QTest::qWait(1200);
    EXPECT_TRUE(delivered.empty());

    EXPECT_TRUE(std::ranges::count(Pasteboard::general().types(), "org.nspasteboard.ConcealedType") == 1);
    copyInProcess({{"text/plain", "not secret"}, {"x-kde-passwordManagerHint", "other"}});
    EXPECT_EQ(next(), Copied(CopiedText{"not secret", {}}));
}

// The longest time the GUI thread's event loop went without running a 1 ms timer.
class GuiThreadGaps {
public:
    GuiThreadGaps()
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
        });
        clock_.start();
        timer_.start();
    }
    qint64 longestMilliseconds() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

TEST_F(LivePasteboardChild, DropsCopiesWhoseOwnerStallsWithoutHoldingUpTheGuiThread)
{
    using ::quillmere::testing::SelectionOwner;
    const logging::Capture log;
    for (const auto manner : {SelectionOwner::Manner::silent, SelectionOwner::Manner::stopsMidway}) {
        const GuiThreadGaps gaps;
        {
            const SelectionOwner owner(manner, QByteArray(300'000, 'q'));
            ASSERT_TRUE(owner.owns());
            ASSERT_TRUE(QTest::qWaitFor([&] { return owner.requests() > 0; }, 3000));
            // Past the reader's patience.
            QTest::qWait(1500);
        }
        EXPECT_TRUE(delivered.empty());
        EXPECT_LT(gaps.longestMilliseconds(), 150);
    }
    {
        // Saving the pasteboard around the self-test finds nothing to keep.
        const SelectionOwner owner(SelectionOwner::Manner::silent, "kept to itself");
        ASSERT_TRUE(owner.owns());
        QTest::qWait(ClipboardWatcher::pollMilliseconds * 3);
        EXPECT_TRUE(SelfTest::savePasteboard().empty());
    }
    EXPECT_TRUE(log.contains("Dropped a copy: the clipboard owner did not answer"));
    EXPECT_TRUE(log.contains("Dropped a copy: the clipboard owner stopped in the middle of a transfer"));

    ASSERT_TRUE(xclipCopies("UTF8_STRING", "after the stalls"));
    EXPECT_EQ(next(), Copied(CopiedText{"after the stalls", {}}));
}

// The whole app on a fresh home: copies of other clients land within a poll,
// pictures byte for byte in private payload files, marked copies never.
TEST(LiveAppChild, RecordsCopiesOfOtherClients)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.clipboard());
    ClipStore& store = *delegate.store();

    copyHinted("hunter2");
    ASSERT_TRUE(xclipCopies("UTF8_STRING", "from xclip"));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.count() == 1; }, 3000));
    EXPECT_LE(clock.elapsed(), ClipboardWatcher::pollMilliseconds + 200);
    EXPECT_EQ(store.items(ClipFilter::all, "", 5).at(0).text, "from xclip");

    const QByteArray png = ::quillmere::testing::ClipboardFixture::pngBytes();
    ASSERT_TRUE(xclipCopies("image/png", png));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.count() == 2; }, 3000));
    const ClipItem picture = store.items(ClipFilter::image, "", 1).at(0);
    const auto file = store.payloadURL(*picture.imagePath);
    EXPECT_EQ(QCryptographicHash::hash(QByteArray::fromStdString(::quillmere::testing::readFile(file)),
                                       QCryptographicHash::Sha256),
              QCryptographicHash::hash(png, QCryptographicHash::Sha256));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    copyHinted("hunter3");
    QTest::qWait(1200);
    EXPECT_EQ(store.count(), 2);
}

TEST(LivePasteboardTests, WatcherUnderXvfb)
{
    if (::quillmere::testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("xclip").isEmpty()) << "xclip is missing (scripts/setup.sh installs it)";
    const ::quillmere::testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const auto child = ::quillmere::testing::runLiveChild(server, "LivePasteboardChild.*:LiveAppChild.*", 90000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere

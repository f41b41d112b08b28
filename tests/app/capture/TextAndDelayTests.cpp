#include "DeliveryFixture.h"

#include "app/capture/DelayBadge.h"
#include "app/capture/DelayedCapture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace testing;

TEST(TextCaptureLines, CountsTheLinesThatHoldSomething)
{
    struct Case {
        const char* text;
        int lines;
    };
    for (const Case c : {Case{"word\n\n42", 2}, Case{"one line", 1}, Case{"a\nb\nc", 3}, Case{"", 0}})
        EXPECT_EQ(TextCapture::lineCount(c.text), c.lines) << c.text;
}

TEST_F(DeliveryTest, TextCaptureCopiesExactlyTheTextAndRecordsIt)
{
    controller->textCapture().recognize(text({"Quillmere 2026"}), true);
    settle();
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "Quillmere 2026");
    EXPECT_TRUE(board().data(std::string(ClipRules::selfCopyType)));
    const auto rows = history();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "Quillmere 2026");
    EXPECT_EQ(toastText(), "Copied text");
}

TEST_F(DeliveryTest, TextCaptureOfSeveralLinesKeepsTheEmptyOneBetween)
{
    controller->textCapture().recognize(text({"Quillmere", "2026 release", "Linux"}), false);
    settle();
    EXPECT_EQ(toastText(), "Copied 3 lines of text");
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "Quillmere\n2026 release\nLinux");
}

TEST_F(DeliveryTest, ABlankPictureCopiesNothing)
{
    board().setString("kept");
    controller->textCapture().recognize(picture(), true);
    settle();
    EXPECT_EQ(toastText(), "No text found");
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "kept");
    EXPECT_TRUE(history().empty());
}

TEST_F(DeliveryTest, HidesEveryAddressOfACaptureAndSaysHowMany)
{
    preferences.setAutoRedact(true);
    preferences.setCaptureCopy(true);
    const QImage captured = text({"From: ann.lee@example.com", "To: bob.kim@example.org"});
    deliver(captured);
    EXPECT_EQ(toastText(), "Hid 2 private details");
    const auto copied = board().data(desktop::pasteboardType::png);
    ASSERT_TRUE(copied);
    const auto bitmap = image::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(copied->data()), copied->size()),
                                         image::PixelBudget::picture());
    ASSERT_TRUE(bitmap);
    const QImage delivered(bitmap->pixels.data(), bitmap->width, bitmap->height, int(bitmap->rowBytes()),
                           QImage::Format_RGBA8888);
    // The labels are untouched, the addresses are not.
    EXPECT_EQ(delivered.copy(0, 0, 60, delivered.height()), captured.copy(0, 0, 60, captured.height()));
    EXPECT_NE(delivered.copy(300, 0, 300, delivered.height()), captured.copy(300, 0, 300, captured.height()));
    // Both addresses, with the lines they stand on, are unreadable now.
    EXPECT_TRUE(Redactor::find(delivered, {SensitiveText::Kind::email}).empty());
}

TEST_F(DeliveryTest, NothingFoundMeansNoMessage)
{
    preferences.setAutoRedact(true);
    deliver(text({"Nothing private here"}));
    EXPECT_EQ(toastText(), "");
    EXPECT_EQ(history().size(), 1u);
}

class DelayTest : public DeliveryTest {
protected:
    void SetUp() override
    {
        DeliveryTest::SetUp();
        delay().setTickForTesting(std::chrono::milliseconds(40));
        delay().afterDelayForTesting = [this] { ++captures; };
    }
    DelayedCapture& delay() { return controller->delayedCapture(); }

    // Runs the event loop for about that many ticks.
    void wait(double ticks)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < qint64(ticks * 40))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    int captures = 0;
};

TEST_F(DelayTest, CountsDownEverySecondThenCaptures)
{
    controller->captureAfterDelay(3);
    ASSERT_TRUE(delay().counting());
    FloatingPanel* panel = delay().panel();
    ASSERT_TRUE(panel && panel->isVisible());
    EXPECT_EQ(panel->level(), FloatingPanel::statusLevel);
    EXPECT_TRUE(panel->ignoresMouseEvents());
    EXPECT_FALSE(panel->hasShadow());
    EXPECT_EQ(panel->size(), QSize(64, 64));
    const desktop::Point pointer = screens::pointerLocation();
    EXPECT_EQ(panel->frame().origin.x, pointer.x + 18);
    EXPECT_EQ(panel->frame().origin.y, pointer.y - 64 - 18);
    EXPECT_EQ(delay().badge()->seconds(), 3);
    EXPECT_DOUBLE_EQ(delay().badge()->ring(), 1);

    SimDesktop::shared().movePointer({300, 300});
    wait(1.5);
    EXPECT_EQ(delay().seconds(), 2);
    EXPECT_EQ(delay().panel()->frame().origin.x, 318) << "the badge follows at the tick";
    EXPECT_EQ(delay().panel()->frame().origin.y, 300 - 82);
    wait(1);
    EXPECT_EQ(delay().seconds(), 1);
    EXPECT_EQ(captures, 0);
    wait(1);
    EXPECT_FALSE(delay().counting());
    EXPECT_EQ(delay().panel(), nullptr);
    EXPECT_EQ(captures, 1);
}

TEST_F(DelayTest, NoWaitBelowOneSecond)
{
    for (int seconds : {0, -4}) {
        controller->captureAfterDelay(seconds);
        EXPECT_EQ(delay().seconds(), 1);
        wait(1.6);
        EXPECT_FALSE(delay().counting());
    }
    EXPECT_EQ(captures, 2);
}

TEST_F(DelayTest, ASecondPressCancelsAndTheSettingIsTheDefault)
{
    preferences.setCaptureDelay(4);
    controller->captureAfterDelay();
    EXPECT_EQ(delay().seconds(), 4);
    controller->captureAfterDelay();
    EXPECT_FALSE(delay().counting());
    EXPECT_EQ(delay().panel(), nullptr);
    wait(6);
    EXPECT_EQ(captures, 0);

    delay().start(3, true);
    EXPECT_FALSE(delay().counting()) << "nothing starts while the controller is busy";
}

TEST_F(DelayTest, TheBadgeShowsTheCountAndItsRingRunsDown)
{
    delay().setTickForTesting(std::chrono::milliseconds(400));
    controller->captureAfterDelay(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delay().seconds() == 2; }, 2000));
    QTest::qWait(200);
    const double ring = delay().badge()->ring();
    EXPECT_LT(ring, 0.99) << "a third goes over the second";
    EXPECT_GT(ring, 2.0 / 3 - 0.01);
    const QImage shot = delay().panel()->grab().toImage();
    EXPECT_EQ(delay().badge()->seconds(), 2);
    // The disc is dark, its corners clear.
    EXPECT_LT(qGray(shot.pixel(shot.width() / 2, shot.height() - 12)), 80);
    EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0);
    controller->cancelDelay();
}

} // namespace
} // namespace quillmere

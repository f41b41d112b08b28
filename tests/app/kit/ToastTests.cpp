#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace desktop;
using namespace std::chrono_literals;

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override { SimDesktop::shared().reset(); }
    void TearDown() override
    {
        Toast::setTiming({});
        if (FloatingPanel* panel = Toast::current())
            panel->orderOut();
    }
};

TEST_F(ToastTest, ShowsCentredNearTheBottomOfTheScreenUnderThePointer)
{
    const Screen second = screens::all().at(1);
    SimDesktop::shared().movePointer({second.frame.midX(), second.frame.midY()});
    Toast::show("Copied", "doc.on.doc");

    FloatingPanel* panel = Toast::current();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->ignoresMouseEvents());
    EXPECT_FALSE(panel->hasShadow());
    const Rect frame = panel->frame();
    EXPECT_NEAR(frame.midX(), second.visibleFrame.midX(), 0.5);
    EXPECT_EQ(frame.minY(), second.visibleFrame.minY() + 90);
    EXPECT_EQ(panel->findChild<QLabel*>("message")->text(), "Copied");
    const QLabel* symbol = panel->findChild<QLabel*>("symbol");
    ASSERT_TRUE(symbol) << "the symbol is shown beside the text";
    EXPECT_FALSE(symbol->pixmap().isNull());

    // A long message widens the capsule instead of wrapping; still centred.
    const double shortWidth = frame.size.width;
    Toast::show(QString("Saved to %1").arg(QString(60, 'x')), "folder");
    const Rect wide = Toast::current()->frame();
    EXPECT_GT(wide.size.width, shortWidth * 3);
    EXPECT_EQ(wide.size.height, frame.size.height);
    EXPECT_NEAR(wide.midX(), second.visibleFrame.midX(), 0.5);
}

TEST_F(ToastTest, ANewerToastReplacesTheOlderAtOnceAndOutlivesItsTimer)
{
    Toast::setTiming({20ms, 10ms});
    Toast::show("First", "checkmark");
    const QPointer<FloatingPanel> first = Toast::current();
    ASSERT_TRUE(first);

    Toast::setTiming({10s, 10ms});
    Toast::show("Second", "checkmark");
    const QPointer<FloatingPanel> second = Toast::current();
    EXPECT_NE(first, second);
    EXPECT_TRUE(!first || !first->isVisible());

    // Well past the first toast's time: the second is untouched.
    QTest::qWait(60);
    EXPECT_EQ(Toast::current(), second);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->windowOpacity(), 1.0);
}

TEST_F(ToastTest, FadesAndGoesAfterItsTime)
{
    Toast::setTiming({15ms, 15ms});
    Toast::show("Done", "checkmark");
    const QPointer<FloatingPanel> panel = Toast::current();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(QTest::qWaitFor([] { return Toast::current() == nullptr; }, 2000));
    EXPECT_TRUE(!panel || !panel->isVisible());
}

} // namespace
} // namespace quillmere

#include "app/recording/RecordingOverlay.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using desktop::Rect;

class RecordingOverlayTest : public ::testing::Test {
protected:
    void SetUp() override { desktop::SimDesktop::shared().reset(); }
    ManualTimers timers;
};

TEST_F(RecordingOverlayTest, AClickInsideRipplesAndIsGoneShortlyAfterItsAnimation)
{
    RecordingOverlay overlay(Rect{{100, 100}, {400, 300}}, {true, false}, timers);
    overlay.start();
    EXPECT_EQ(overlay.monitorCount(), 1);
    overlay.showClick({300, 250}, false);
    overlay.showClick({300, 250}, true);
    EXPECT_EQ(overlay.view()->rippleCount(), 2);
    timers.advance(600ms);
    EXPECT_EQ(overlay.view()->rippleCount(), 2);
    timers.advance(60ms);
    EXPECT_EQ(overlay.view()->rippleCount(), 0);

    overlay.showClick({50, 50}, false);   // outside the area
    overlay.showClick({500, 250}, false); // the right edge is outside
    EXPECT_EQ(overlay.view()->rippleCount(), 0);
}

TEST_F(RecordingOverlayTest, ReduceMotionHalvesTheRipple)
{
    RecordingOverlay overlay(Rect{{0, 0}, {200, 200}}, {true, false}, timers, true);
    overlay.start();
    overlay.showClick({100, 100}, false);
    timers.advance(360ms);
    EXPECT_EQ(overlay.view()->rippleCount(), 0);
}

TEST_F(RecordingOverlayTest, TheCaptionFadesAfterTheLastKeyAndTheNextKeyStartsAfresh)
{
    RecordingOverlay overlay(Rect{{0, 0}, {800, 300}}, {false, true}, timers);
    overlay.start();
    EXPECT_EQ(overlay.monitorCount(), 2);
    overlay.show(desktop::keycode::returnKey, "\r", {});
    EXPECT_EQ(overlay.view()->keysText(), "Return");
    timers.advance(1000ms);
    overlay.show(desktop::keycode::tab, "\t", {});
    timers.advance(1000ms);
    EXPECT_EQ(overlay.view()->keysText(), "Return  Tab");
    timers.advance(700ms);
    EXPECT_TRUE(overlay.view()->keysText().isEmpty());
    EXPECT_TRUE(overlay.log().chunks().empty());
    EXPECT_TRUE(overlay.view()->pillRect().isEmpty());
    overlay.show(desktop::keycode::tab, "\t", {});
    EXPECT_EQ(overlay.view()->keysText(), "Tab");
}

TEST_F(RecordingOverlayTest, ANarrowAreaDropsTheOldestChunksButNeverShortensTheLastOne)
{
    RecordingOverlay wide(Rect{{0, 0}, {1200, 300}}, {false, true}, timers);
    RecordingOverlay narrow(Rect{{0, 0}, {200, 300}}, {false, true}, timers);
    const std::vector<std::string> chunks{"Ctrl+C", "Ctrl+V", "Ctrl+Z", "Ctrl+S"};
    EXPECT_EQ(wide.view()->fitting(chunks), "Ctrl+C  Ctrl+V  Ctrl+Z  Ctrl+S");
    const QString fitted = narrow.view()->fitting(chunks);
    EXPECT_TRUE(fitted.endsWith("Ctrl+S"));
    EXPECT_LT(fitted.size(), QString("Ctrl+C  Ctrl+V  Ctrl+Z  Ctrl+S").size());
    EXPECT_EQ(narrow.view()->fitting({"a very long piece of typing"}), "a very long piece of typing");
    narrow.view()->setKeys("a very long piece of typing");
    EXPECT_DOUBLE_EQ(narrow.view()->pillRect().width(), 160);
    EXPECT_DOUBLE_EQ(narrow.view()->pillRect().bottom(), 300 - 28);
}

TEST_F(RecordingOverlayTest, OnlyTheAskedMonitorsAreInstalledAndStopRemovesThem)
{
    RecordingOverlay overlay(Rect{{0, 0}, {200, 200}}, {false, false}, timers);
    overlay.start();
    EXPECT_EQ(overlay.monitorCount(), 0);
    EXPECT_TRUE(overlay.window()->isVisible());
    overlay.stop();
    EXPECT_FALSE(overlay.window()->isVisible());
}

} // namespace
} // namespace quillmere

#include "app/kit/FloatingPanel.h"
#include "app/recording/RecordingOverlay.h"
#include "app/recording/RecordingPanel.h"
#include "app/recording/RecordingState.h"
#include "app/recording/RecordingWindows.h"
#include "platform/desktop/WindowTraits.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QToolButton>
#include <cstdlib>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using desktop::Rect;

// Pictures of the windows for a person to look at, when asked for.
void keep(QWidget& window, const char* name)
{
    if (const char* folder = std::getenv("QUILLMERE_SNAPSHOT_DIR"))
        window.grab().save(QString("%1/%2.png").arg(folder, name));
}

TEST(RecordingWindows, EachWindowSitsAtTheStatusLevelShapedToWhatItDraws)
{
    desktop::SimDesktop::shared().reset();
    RecordingState state(true);
    state.setCountdown(3);
    auto border = makeBorderWindow(Rect{{100, 100}, {400, 300}}, state);
    auto countdown = makeCountdownWindow(Rect{{100, 100}, {400, 300}}, state);
    border->orderFrontRegardless();
    countdown->orderFrontRegardless();
    for (FloatingPanel* window : {border.get(), countdown.get()}) {
        EXPECT_EQ(window->level(), FloatingPanel::statusLevel);
        EXPECT_TRUE(window->ignoresMouseEvents());
        EXPECT_FALSE(window->hasShadow());
        EXPECT_TRUE(desktop::isOnAllDesktops(window));
        EXPECT_TRUE(desktop::isNonActivating(window));
    }
    // The border's middle is not part of it; its line is.
    EXPECT_FALSE(border->mask().contains(QPoint(200, 150)));
    EXPECT_TRUE(border->mask().contains(QPoint(1, 150)));
    EXPECT_FALSE(countdown->mask().contains(QPoint(2, 2)));
    EXPECT_TRUE(countdown->mask().contains(QPoint(75, 75)));
    keep(*border, "recording-border");
    keep(*countdown, "recording-countdown");

    auto* view = new RecordingPanel(state, {[] {}, [] {}, [] {}});
    auto panel = makePanelWindow(view);
    panel->orderFrontRegardless();
    EXPECT_EQ(panel->level(), FloatingPanel::statusLevel);
    EXPECT_FALSE(panel->ignoresMouseEvents());
    EXPECT_FALSE(panel->mask().contains(QPoint(0, 0))) << "a capsule has no corners";
    keep(*panel, "recording-panel-countdown");
    state.setCountdown(std::nullopt);
    state.setElapsed(725);
    EXPECT_EQ(view->status(), "12:05");
    keep(*panel, "recording-panel-running");
    state.setPaused(true);
    EXPECT_EQ(view->pauseButton()->toolTip(), "Resume");
    keep(*panel, "recording-panel-paused");
    state.setFinishing(true);
    EXPECT_EQ(view->status(), "Making GIF…");
    for (QToolButton* button : {view->pauseButton(), view->stopButton(), view->cancelButton()})
        EXPECT_FALSE(button->isEnabled());
}

TEST(RecordingWindows, TheOverlayShowsOnlyItsRingsAndCaption)
{
    desktop::SimDesktop::shared().reset();
    ManualTimers timers;
    RecordingOverlay overlay(Rect{{100, 100}, {400, 300}}, {true, true}, timers);
    overlay.start();
    QWidget* window = overlay.window();
    EXPECT_FALSE(window->mask().contains(QPoint(200, 150))) << "nothing drawn, nothing shown";
    overlay.showClick({200, 300}, false);
    overlay.show(8, "c", {KeystrokeLog::Modifiers::command});
    timers.advance(200ms);
    EXPECT_TRUE(window->mask().contains(QPoint(100, 100)));
    EXPECT_TRUE(window->mask().contains(overlay.view()->pillRect().center().toPoint()));
    keep(*window, "recording-overlay");
}

} // namespace
} // namespace quillmere

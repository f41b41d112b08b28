#include "RecordingTestSupport.h"

#include "app/recording/RecordingFailure.h"
#include "app/recording/RecordingOverlay.h"
#include "app/recording/RecordingPanel.h"
#include "app/recording/RecordingSession.h"
#include "platform/desktop/ScreenCapture.h"

#include <QLabel>
#include <QToolButton>

namespace quillmere {
namespace {

using namespace testing;
using desktop::Point;
using desktop::Rect;
using desktop::Size;

class RecordingSessionTest : public SimStreamTest {
protected:
    std::unique_ptr<RecordingSession> make(std::optional<Rect> area, int countdown, bool gif = false,
        std::unique_ptr<RecordingOverlay> overlay = nullptr)
    {
        const desktop::Screen screen = desktop::screens::all().front();
        auto start = [this, screen, area](std::vector<const QWidget*> letThrough) {
            ++starts;
            startedAt = timers.now();
            letThroughSeen = letThrough;
            if (failStart)
                throw desktop::ScreenCaptureError(desktop::ScreenCaptureError::Kind::permissionDeclined, "not allowed");
            ScreenRecorder::Options o;
            o.target = desktop::StreamTarget{screen, area ? std::optional<Rect>(Rect{{area->minX(), area->minY()}, area->size}) : std::nullopt, std::nullopt};
            o.size = QSize(200, 150);
            o.url = dir.path() / ("movie" + std::to_string(starts) + ".mp4");
            return std::make_unique<ScreenRecorder>(o);
        };
        return std::make_unique<RecordingSession>(screen, area, start,
            [this](RecordingSession::Outcome outcome) { outcomes.push_back(std::move(outcome)); }, gif, countdown,
            std::move(overlay), timers);
    }

    // Moves both the session's waits and the stream's clock.
    void run(std::chrono::milliseconds by) { SimStreamTest::run(timers, by); }

    ManualTimers timers;
    int starts = 0;
    double startedAt = 0;
    bool failStart = false;
    std::vector<const QWidget*> letThroughSeen;
    std::vector<RecordingSession::Outcome> outcomes;
};

TEST_F(RecordingSessionTest, ACountdownOfThreeShowsEachNumberFor0_8SecondsThenStarts)
{
    auto session = make(Rect{{100, 100}, {400, 300}}, 3);
    const double begun = timers.now();
    session->begin();
    EXPECT_EQ(session->borderFrameForTesting(), (Rect{{97, 97}, {406, 306}}));
    EXPECT_EQ(session->countdownFrameForTesting(), (Rect{{225, 175}, {150, 150}}));
    ASSERT_TRUE(session->panelFrameForTesting().has_value());
    EXPECT_EQ(session->panelViewForTesting()->status(), "in 3…");
    EXPECT_FALSE(session->panelViewForTesting()->pauseButton()->isEnabled());
    std::vector<int> shown{*session->state().countdown()};
    for (int i = 0; i < 3; ++i) {
        run(800ms);
        if (session->state().countdown())
            shown.push_back(*session->state().countdown());
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(session->countdownFrameForTesting().has_value());
    EXPECT_EQ(starts, 0);
    run(100ms);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(startedAt - begun, 2.48, 0.011);
    EXPECT_TRUE(session->panelViewForTesting()->pauseButton()->isEnabled());
    session->finish(false);
    run(0ms);
}

TEST_F(RecordingSessionTest, WithoutACountdownTheRecorderComesAbout80MillisecondsAfterBegin)
{
    auto session = make(std::nullopt, 0);
    const double begun = timers.now();
    session->begin();
    EXPECT_FALSE(session->borderFrameForTesting().has_value());
    EXPECT_FALSE(session->countdownFrameForTesting().has_value());
    run(100ms);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(startedAt - begun, 0.08, 0.011);
    EXPECT_TRUE(letThroughSeen.empty());
    session->finish(false);
    run(0ms);
}

TEST_F(RecordingSessionTest, StopDuringTheCountdownReportsNothingAtOnceAndNeverMakesARecorder)
{
    auto session = make(Rect{{100, 100}, {400, 300}}, 3);
    session->begin();
    run(1000ms);
    session->finish(true);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].movie.has_value());
    EXPECT_FALSE(outcomes[0].failure);
    run(5000ms);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(session->borderFrameForTesting().has_value());
    EXPECT_FALSE(session->panelFrameForTesting().has_value());
}

TEST_F(RecordingSessionTest, PausesStopTheClockAndTheMovieLeavesThemOut)
{
    auto session = make(Rect{{100, 100}, {400, 300}}, 0);
    session->begin();
    run(80ms);
    run(10000ms);
    EXPECT_NEAR(session->state().elapsed(), 10.0, 0.26);
    session->togglePause();
    EXPECT_TRUE(session->state().paused());
    EXPECT_EQ(session->panelViewForTesting()->pauseButton()->toolTip(), "Resume");
    run(5000ms);
    EXPECT_NEAR(session->state().elapsed(), 10.0, 0.26);
    session->togglePause();
    run(2000ms);
    EXPECT_NEAR(session->state().elapsed(), 12.0, 0.26);

    session->finish(true);
    session->finish(true); // a second press does nothing
    EXPECT_TRUE(session->state().finishing());
    EXPECT_EQ(session->panelViewForTesting()->status(), "Saving…");
    EXPECT_FALSE(session->panelViewForTesting()->stopButton()->isEnabled());
    run(0ms);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].movie.has_value());
    EXPECT_NEAR(outcomes[0].movie->duration, 12.0, 0.05);
    EXPECT_FALSE(session->borderFrameForTesting().has_value());
    EXPECT_FALSE(session->panelFrameForTesting().has_value());
}

TEST_F(RecordingSessionTest, AFailingStartClosesTheWindowsAndReportsOnce)
{
    failStart = true;
    auto overlay = std::make_unique<RecordingOverlay>(Rect{{100, 100}, {400, 300}}, RecordingOverlay::Options{true, false}, timers);
    RecordingOverlay* raw = overlay.get();
    auto session = make(Rect{{100, 100}, {400, 300}}, 0, false, std::move(overlay));
    session->begin();
    EXPECT_TRUE(raw->window()->isVisible());
    run(100ms);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].failure);
    EXPECT_EQ(letThroughSeen, std::vector<const QWidget*>{raw->window()});
    EXPECT_FALSE(raw->window()->isVisible());
    EXPECT_FALSE(session->panelFrameForTesting().has_value());
    session->finish(true);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(RecordingSessionTest, AStreamThatDiesEndsTheSessionAsStopDoesAndDeliversWhatWasRecorded)
{
    auto session = make(Rect{{100, 100}, {400, 300}}, 0);
    session->begin();
    run(80ms);
    run(2000ms);
    desktop::SimStreamClock::shared().killStreams("The recorded display went away.");
    settle();
    run(3000ms);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].movie.has_value());
    EXPECT_NEAR(outcomes[0].movie->duration, 2.0, 0.05);
    EXPECT_EQ(outcomes[0].movie->stoppedEarly, "The recorded display went away.");
}

TEST_F(RecordingSessionTest, AGIFRecordingShowsItsMarkAndMakingGIFWhenStopped)
{
    auto gif = make(std::nullopt, 0, true);
    gif->begin();
    EXPECT_TRUE(gif->panelViewForTesting()->gifMark()->isVisibleTo(gif->panelViewForTesting()));
    run(100ms);
    gif->finish(false);
    EXPECT_EQ(gif->panelViewForTesting()->status(), "Making GIF…");
    run(0ms);
    auto movie = make(std::nullopt, 0, false);
    movie->begin();
    EXPECT_FALSE(movie->panelViewForTesting()->gifMark()->isVisibleTo(movie->panelViewForTesting()));
    movie->finish(false);
}

struct PlacementCase {
    Rect area;
    Point origin;
};

TEST(RecordingPanelPlacement, UnderAboveOrInsideTheAreaAndNeverPastTheScreenEdge)
{
    const Rect visible{{0, 0}, {1440, 875}};
    const Size panel{300, 44};
    const PlacementCase cases[] = {
        {Rect{{100, 100}, {400, 300}}, Point{150, 44}},
        {Rect{{100, 20}, {400, 300}}, Point{150, 332}},
        {visible, Point{570, 12}},
        {Rect{{1330, 300}, {100, 100}}, Point{1132, 244}},
        {Rect{{0, 300}, {100, 100}}, Point{8, 244}},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(RecordingSession::panelOrigin(panel, visible, c.area), c.origin) << c.area.minX() << "," << c.area.minY();
    EXPECT_EQ(RecordingSession::panelOrigin(panel, visible, std::nullopt), (Point{570, 24}));
}

} // namespace
} // namespace quillmere

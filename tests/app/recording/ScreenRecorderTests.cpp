#include "RecordingTestSupport.h"

#include "app/recording/RecordingFailure.h"
#include "tests/support/MovieProbe.h"

namespace quillmere {
namespace {

using namespace testing;

struct Step {
    enum class Kind { run, pause, resume };
    Kind kind;
    std::chrono::milliseconds length{0};
};

struct RecorderCase {
    const char* name;
    int fps;
    int sound;
    std::vector<Step> steps;
    double duration; // of the movie
    int frames;      // decoded frames
    int audioTracks;
};

using Kind = Step::Kind;

class RecorderTable : public SimStreamTest, public ::testing::WithParamInterface<RecorderCase> {};

TEST_P(RecorderTable, TheMovieReadsBackWithItsLengthFramesAndTracks)
{
    const RecorderCase& c = GetParam();
    ScreenRecorder recorder(options(dir.path() / "movie.mp4", c.fps, c.sound));
    recorder.start();
    for (const Step& step : c.steps) {
        if (step.kind == Kind::pause)
            recorder.setPaused(true);
        if (step.kind == Kind::resume)
            recorder.setPaused(false);
        advance(step.length);
    }
    const auto result = recorder.stop(true);
    ASSERT_TRUE(result.has_value());
    EXPECT_NEAR(result->duration, c.duration, 0.04);
    EXPECT_TRUE(result->stoppedEarly.isEmpty());

    const auto movie = probeMovie(result->url);
    ASSERT_TRUE(movie && movie->video);
    EXPECT_EQ(movie->video->profile, "High");
    EXPECT_EQ(movie->video->colorSpace, "bt709");
    EXPECT_EQ(movie->video->width, 320);
    EXPECT_EQ(movie->video->height, 240);
    EXPECT_NEAR(movie->video->frames, c.frames, 1);
    EXPECT_NEAR(movie->duration, c.duration, 0.05);
    ASSERT_EQ(static_cast<int>(movie->audio.size()), c.audioTracks);
    for (const auto& track : movie->audio) {
        EXPECT_EQ(track.codec, "aac");
        EXPECT_EQ(track.sampleRate, 48000);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecorderTable,
    ::testing::Values(
        RecorderCase{"plain", 30, 0, {{Kind::run, 2000ms}}, 2.0, 61, 0},
        // Frames during a pause are lost and the pause is cut from the time line.
        RecorderCase{"pauseCutOut", 30, 0,
            {{Kind::run, 1000ms}, {Kind::pause, 3000ms}, {Kind::resume, 1000ms}}, 2.0, 61, 0},
        // Stopping while paused ends the movie where the pause began.
        RecorderCase{"stopWhilePaused", 30, 0, {{Kind::run, 1500ms}, {Kind::pause, 2000ms}}, 1.5, 46, 0},
        // A second pause keeps the first pause start; a resume without a pause changes nothing.
        RecorderCase{"doublePause", 20, 0,
            {{Kind::resume, 0ms}, {Kind::run, 1000ms}, {Kind::pause, 500ms}, {Kind::pause, 500ms},
                {Kind::resume, 1000ms}},
            2.0, 41, 0},
        // A frame rate below 1 records at 30.
        RecorderCase{"fpsZero", 0, 0, {{Kind::run, 1000ms}}, 1.0, 31, 0},
        RecorderCase{"bothSounds", 15, 3, {{Kind::run, 2000ms}}, 2.0, 31, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimStreamTest, StoppingBeforeAnyFrameRecordsNothingAndLeavesNoFile)
{
    auto o = options(dir.path() / "none.mp4");
    ScreenRecorder recorder(o);
    recorder.start();
    recorder.setPaused(true);
    advance(500ms);
    try {
        recorder.stop(true);
        FAIL() << "no error";
    } catch (const RecordingFailure& failure) {
        EXPECT_EQ(failure.kind(), RecordingFailure::Kind::nothingRecorded);
        EXPECT_STREQ(failure.what(), "Nothing was recorded.");
    }
    EXPECT_FALSE(std::filesystem::exists(o.url));
}

TEST_F(SimStreamTest, ThrowingAwayALongRecordingRemovesTheFile)
{
    auto o = options(dir.path() / "gone.mp4");
    ScreenRecorder recorder(o);
    recorder.start();
    advance(3000ms);
    EXPECT_FALSE(recorder.stop(false).has_value());
    EXPECT_FALSE(std::filesystem::exists(o.url));
}

TEST_F(SimStreamTest, AStreamDyingMidwayEndsTheMovieAtItsLastFrame)
{
    auto o = options(dir.path() / "died.mp4");
    ScreenRecorder recorder(o);
    int told = 0;
    recorder.setOnStoppedEarly([&] { ++told; });
    recorder.start();
    advance(2000ms);
    desktop::SimStreamClock::shared().killStreams("The recorded display went away.");
    advance(3000ms);
    settle();
    EXPECT_EQ(told, 1);
    const auto result = recorder.stop(true);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->stoppedEarly, "The recorded display went away.");
    EXPECT_NEAR(result->duration, 2.0 + 1.0 / 30, 0.02);
    const auto movie = probeMovie(result->url);
    ASSERT_TRUE(movie && movie->video);
    EXPECT_NEAR(movie->duration, 2.0, 0.1);
}

TEST_F(SimStreamTest, AFileRefusingBytesEndsTheRecordingAndStillPlays)
{
    auto o = options(dir.path() / "full.mp4");
    o.failAfterBytes = 40'000;
    ScreenRecorder recorder(o);
    int told = 0;
    recorder.setOnStoppedEarly([&] { ++told; });
    recorder.start();
    // Windows moving over the area give the encoder work.
    for (int i = 0; i < 60 && told == 0; ++i) {
        desktop::SimDesktop::shared().movePointer({100.0 + i * 5, 150});
        advance(1000ms);
        settle();
    }
    EXPECT_EQ(told, 1);
    const auto result = recorder.stop(true);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->stoppedEarly.isEmpty());
    const auto movie = probeMovie(result->url);
    ASSERT_TRUE(movie && movie->video);
    EXPECT_GT(movie->video->frames, 0);
}

TEST_F(SimStreamTest, AMissingWindowCannotBeRecorded)
{
    auto o = options(dir.path() / "window.mp4");
    o.target.rect.reset();
    o.target.window = 987654;
    ScreenRecorder recorder(o);
    EXPECT_THROW(recorder.start(), desktop::ScreenCaptureError);
}

} // namespace
} // namespace quillmere

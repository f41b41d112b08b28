#include "platform/media/MovieReader.h"
#include "platform/media/MovieWriter.h"
#include "tests/platform/movie/MovieFrames.h"
#include "tests/support/MovieProbe.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace quillmere::media {
namespace {

using testing::probeMovie;
using testing::solidFrame;

struct WriteCase {
    const char* name;
    int width, height, fps;
    double seconds;         // frames cover this much at fps
    double end;             // the end time handed to finish
    std::vector<int> audio; // channels per track
    int expectedFrames;
    double expectedDuration;
};

class MovieWriterTable : public ::testing::TestWithParam<WriteCase> {};

TEST_P(MovieWriterTable, FileReadsBackAsHighProfileBt709WithItsTracks)
{
    const WriteCase& c = GetParam();
    testing::TempDir dir;
    const auto path = dir.path() / "movie.mp4";
    MovieSettings settings{c.width, c.height, c.fps, 2'000'000, c.audio};
    MovieWriter writer(path, settings);
    const MediaTime start = MediaTime::seconds(100); // a clock far from zero
    writer.startSession(start);
    const int frames = static_cast<int>(std::lround(c.seconds * c.fps));
    for (int i = 0; i < frames; ++i) {
        const auto pixels = solidFrame(c.width, c.height, static_cast<std::uint8_t>(i * 7), 128, 40);
        writer.appendVideo(pixels.data(), c.width * 4, start + MediaTime{i, c.fps});
    }
    for (std::size_t t = 0; t < c.audio.size(); ++t) {
        const int total = static_cast<int>(c.end * MovieWriter::sampleRate);
        for (int at = 0; at < total; at += 480) {
            const auto samples = testing::sine(t == 0 ? 440 : 880, c.audio[t], 480, at);
            writer.appendAudio(static_cast<int>(t), samples.data(), 480, start + MediaTime{at, MovieWriter::sampleRate});
        }
    }
    writer.finish(start + MediaTime::seconds(c.end));
    EXPECT_EQ(writer.framesWritten(), frames);

    const auto movie = probeMovie(path);
    ASSERT_TRUE(movie.has_value());
    ASSERT_TRUE(movie->video.has_value());
    EXPECT_EQ(movie->video->codec, "h264");
    EXPECT_EQ(movie->video->profile, "High");
    EXPECT_EQ(movie->video->colorSpace, "bt709");
    EXPECT_EQ(movie->video->colorPrimaries, "bt709");
    EXPECT_EQ(movie->video->colorTransfer, "bt709");
    EXPECT_EQ(movie->video->width, c.width);
    EXPECT_EQ(movie->video->height, c.height);
    EXPECT_EQ(movie->video->frames, c.expectedFrames);
    EXPECT_NEAR(movie->duration, c.expectedDuration, 0.05);
    ASSERT_EQ(movie->audio.size(), c.audio.size());
    for (std::size_t t = 0; t < c.audio.size(); ++t) {
        EXPECT_EQ(movie->audio[t].codec, "aac");
        EXPECT_EQ(movie->audio[t].sampleRate, 48000);
        EXPECT_EQ(movie->audio[t].channels, c.audio[t]);
    }
    EXPECT_EQ(MovieReader(path).soundTracks(), static_cast<int>(c.audio.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, MovieWriterTable,
    ::testing::Values(WriteCase{"video", 320, 240, 30, 2.0, 2.0, {}, 60, 2.0},
        // The last frame lasts until the end time, not one frame interval.
        WriteCase{"lastFrameReachesEnd", 320, 240, 30, 1.0, 3.0, {}, 30, 3.0},
        WriteCase{"sound", 202, 120, 15, 2.0, 2.0, {2, 1}, 30, 2.0},
        WriteCase{"tiny", 2, 2, 10, 1.0, 1.0, {}, 10, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovieWriter, ColoursSurviveTheRoundTrip)
{
    testing::TempDir dir;
    const auto path = dir.path() / "colours.mp4";
    MovieWriter writer(path, MovieSettings{64, 48, 10, 4'000'000, {}});
    writer.startSession(MediaTime::zero());
    const Rgba colours[] = {{220, 30, 30}, {30, 200, 60}, {40, 60, 230}, {128, 128, 128}};
    for (int i = 0; i < 4; ++i) {
        const auto pixels = solidFrame(64, 48, colours[i].r, colours[i].g, colours[i].b);
        writer.appendVideo(pixels.data(), 64 * 4, MediaTime{i, 10});
    }
    writer.finish(MediaTime{4, 10});

    MovieReader reader(path);
    ASSERT_TRUE(reader.hasVideo());
    EXPECT_NEAR(reader.duration(), 0.4, 0.02);
    for (int i = 0; i < 4; ++i) {
        const auto frame = reader.frameAt(i * 0.1, 64, 48);
        ASSERT_TRUE(frame.has_value()) << i;
        const Rgba got = frame->at(32, 24);
        EXPECT_NEAR(got.r, colours[i].r, 6) << i;
        EXPECT_NEAR(got.g, colours[i].g, 6) << i;
        EXPECT_NEAR(got.b, colours[i].b, 6) << i;
    }
    // Backwards asks seek back; a smaller size scales down.
    const auto again = reader.frameAt(0, 32, 32);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->width, 32);
    EXPECT_EQ(again->height, 24);
    EXPECT_NEAR(again->at(16, 12).r, 220, 6);
}

TEST(MovieWriter, FramesThatDoNotMoveTimeOnAreDropped)
{
    testing::TempDir dir;
    const auto path = dir.path() / "order.mp4";
    MovieWriter writer(path, MovieSettings{32, 32, 30, 1'000'000, {}});
    const auto pixels = solidFrame(32, 32, 1, 2, 3);
    writer.appendVideo(pixels.data(), 128, MediaTime{1, 30}); // before the session: dropped
    writer.startSession(MediaTime{1, 30});
    writer.appendVideo(pixels.data(), 128, MediaTime{1, 30});
    writer.appendVideo(pixels.data(), 128, MediaTime{1, 30});
    writer.appendVideo(pixels.data(), 128, MediaTime{0, 30});
    writer.appendVideo(pixels.data(), 128, MediaTime{2, 30});
    EXPECT_EQ(writer.framesWritten(), 2);
    writer.finish(MediaTime{3, 30});
}

TEST(MovieWriter, AFileRefusedMidwayStillPlaysUpToItsLastKeyFrame)
{
    testing::TempDir dir;
    const auto path = dir.path() / "full.mp4";
    MovieSettings settings{320, 240, 30, 2'000'000, {}};
    settings.failAfterBytes = 60'000;
    MovieWriter writer(path, settings);
    writer.startSession(MediaTime::zero());
    bool refused = false;
    int i = 0;
    for (; i < 600 && !refused; ++i) {
        // Noise so that every frame costs bytes.
        auto pixels = solidFrame(320, 240, 0, 0, 0);
        for (std::size_t p = 0; p < pixels.size(); ++p)
            pixels[p] = static_cast<std::uint8_t>((p * 2654435761u + static_cast<std::size_t>(i) * 40503u) >> 13);
        try {
            writer.appendVideo(pixels.data(), 320 * 4, MediaTime{i, 30});
        } catch (const MovieWriteError& error) {
            refused = true;
            EXPECT_NE(std::string(error.what()).find("space"), std::string::npos) << error.what();
        }
    }
    ASSERT_TRUE(refused);
    EXPECT_LE(std::filesystem::file_size(path), 60'000u);
    const auto movie = probeMovie(path);
    ASSERT_TRUE(movie.has_value());
    ASSERT_TRUE(movie->video.has_value());
    EXPECT_GT(movie->video->frames, 0);
}

TEST(MovieWriter, NeverWritesIntoAFileItDidNotMake)
{
    testing::TempDir dir;
    const auto path = dir.path() / "taken.mp4";
    std::ofstream(path) << "someone else's";
    EXPECT_THROW(MovieWriter(path, MovieSettings{32, 32, 30, 1'000'000, {}}), MovieWriteError);
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "someone else's");
}

TEST(MovieWriter, MakesItsFilePrivateAndRemovesItWhenCancelled)
{
    testing::TempDir dir;
    const auto path = dir.path() / "private.mp4";
    {
        MovieWriter writer(path, MovieSettings{32, 32, 30, 1'000'000, {}});
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        writer.cancel();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MovieWriter, OddSizesAreRefused)
{
    testing::TempDir dir;
    EXPECT_THROW(MovieWriter(dir.path() / "odd.mp4", MovieSettings{33, 32, 30, 1'000'000, {}}), MovieWriteError);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "odd.mp4"));
}

TEST(MovieReader, FramesOfWidthsOffTheScalersBlockSizeReadBackWhole)
{
    // The scaler writes whole blocks: rows whose width is no multiple of its
    // block must neither spill past the picture nor lose their last pixels.
    for (const int width : {600, 602, 66}) {
        testing::TempDir dir;
        const auto path = dir.path() / "wide.mp4";
        MovieWriter writer(path, MovieSettings{width, 40, 10, 2'000'000, {}});
        writer.startSession(MediaTime::zero());
        const auto pixels = solidFrame(width, 40, 40, 200, 60);
        for (int i = 0; i < 3; ++i)
            writer.appendVideo(pixels.data(), width * 4, MediaTime{i, 10});
        writer.finish(MediaTime{3, 10});

        MovieReader reader(path);
        for (int i = 0; i < 3; ++i) {
            const auto frame = reader.frameAt(i * 0.1, width, 40);
            ASSERT_TRUE(frame.has_value()) << width;
            ASSERT_EQ(frame->width, width);
            const Rgba last = frame->at(width - 1, 39);
            EXPECT_NEAR(last.g, 200, 8) << width;
            EXPECT_NEAR(last.r, 40, 8) << width;
        }
    }
}

TEST(MovieReader, AFileThatIsNoMovieDoesNotOpen)
{
    testing::TempDir dir;
    std::ofstream(dir.path() / "note.mp4") << "not a movie";
    EXPECT_THROW(MovieReader(dir.path() / "note.mp4"), MovieReadError);
}

} // namespace
} // namespace quillmere::media

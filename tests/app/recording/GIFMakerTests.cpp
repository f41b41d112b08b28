#include "app/recording/GIFMaker.h"
#include "app/recording/RecordingFailure.h"
#include "platform/media/MovieReader.h"
#include "platform/media/MovieWriter.h"
#include "tests/support/TestEnvironment.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace quillmere {
namespace {

// A movie whose frames change colour every second.
void writeMovie(const std::filesystem::path& path, int width, int height, int fps, double seconds)
{
    media::MovieWriter writer(path, media::MovieSettings{width, height, fps, 4'000'000, {}});
    writer.startSession(media::MediaTime::zero());
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    const int frames = static_cast<int>(seconds * fps);
    for (int i = 0; i < frames; ++i) {
        const auto shade = static_cast<std::uint8_t>((i / fps) * 25);
        for (std::size_t p = 0; p < pixels.size(); p += 4) {
            pixels[p] = shade;
            pixels[p + 1] = 100;
            pixels[p + 2] = static_cast<std::uint8_t>(255 - shade);
            pixels[p + 3] = 255;
        }
        writer.appendVideo(pixels.data(), width * 4, media::MediaTime{i, fps});
    }
    writer.finish(media::MediaTime::seconds(seconds));
}

struct GifFacts {
    int width = 0, height = 0, frames = 0;
    std::vector<int> delays;
    std::optional<int> loops;
};

GifFacts readGif(const std::filesystem::path& file)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    GifFacts facts;
    if (!gif || DGifSlurp(gif) != GIF_OK)
        return facts;
    facts.width = gif->SWidth;
    facts.height = gif->SHeight;
    facts.frames = gif->ImageCount;
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK)
            facts.delays.push_back(control.DelayTime);
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e)
            if (image.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE
                && std::memcmp(image.ExtensionBlocks[e].Bytes, "NETSCAPE2.0", 11) == 0)
                facts.loops = image.ExtensionBlocks[e + 1].Bytes[1] | (image.ExtensionBlocks[e + 1].Bytes[2] << 8);
    }
    DGifCloseFile(gif, &error);
    return facts;
}

TEST(GIFMaker, ATenSecondFullHDMovieBecomesTheFramePlansLoopingGIF)
{
    testing::TempDir dir;
    const auto movie = dir.path() / "movie.mp4";
    writeMovie(movie, 1920, 1080, 15, 10);
    const auto gif = dir.path() / "movie.gif";
    std::ofstream(gif) << "an older file";

    const auto made = GIFMaker::make(movie, gif, 15, 960);
    EXPECT_EQ(made.frames, 142);
    EXPECT_EQ(made.size, QSize(960, 540));
    const GifFacts facts = readGif(gif);
    EXPECT_EQ(facts.frames, 142);
    EXPECT_EQ(facts.width, 960);
    EXPECT_EQ(facts.height, 540);
    EXPECT_EQ(facts.delays, std::vector<int>(142, 7));
    EXPECT_EQ(facts.loops, 0);

    // The poster is the picture at 0.1 s, at full size.
    const auto poster = GIFMaker::poster(movie);
    ASSERT_TRUE(poster.has_value());
    EXPECT_EQ(poster->size(), QSize(1920, 1080));
    EXPECT_NEAR(qRed(poster->pixel(10, 10)), 255, 6);
}

TEST(GIFMaker, AShortNarrowMovieKeepsItsSizeAndGivesOneFrame)
{
    testing::TempDir dir;
    const auto movie = dir.path() / "short.mp4";
    writeMovie(movie, 320, 240, 30, 0.05);
    const auto made = GIFMaker::make(movie, dir.path() / "short.gif", 15, 960);
    EXPECT_EQ(made.frames, 1);
    EXPECT_EQ(made.size, QSize(320, 240));
}

TEST(GIFMaker, AFileThatIsNoMovieHasNoPosterAndMakesNoGIF)
{
    testing::TempDir dir;
    const auto file = dir.path() / "note.mp4";
    std::ofstream(file) << "not a movie";
    EXPECT_FALSE(GIFMaker::poster(file).has_value());
    EXPECT_THROW(GIFMaker::make(file, dir.path() / "note.gif", 15, 960), media::MovieReadError);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "note.gif"));
}

TEST(GIFMaker, AFolderThatTakesNoFileFailsWithTheCreateReason)
{
    testing::TempDir dir;
    const auto movie = dir.path() / "movie.mp4";
    writeMovie(movie, 64, 48, 10, 0.5);
    try {
        GIFMaker::make(movie, dir.path() / "missing" / "x.gif", 15, 960);
        FAIL() << "no error";
    } catch (const RecordingFailure& failure) {
        EXPECT_STREQ(failure.what(), "The recording could not be written: the GIF could not be created");
    }
}

} // namespace
} // namespace quillmere

#include "platform/media/GifWriter.h"
#include "tests/support/TestEnvironment.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace quillmere::media {
namespace {

// What giflib reads back from a file.
struct ReadGif {
    int width = 0;
    int height = 0;
    std::vector<int> delays;
    std::optional<int> loops;
    std::vector<Rgba> firstPixels; // each frame's top-left pixel
};

std::optional<ReadGif> readGif(const std::filesystem::path& file)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (!gif)
        return std::nullopt;
    ReadGif out;
    if (DGifSlurp(gif) == GIF_OK) {
        out.width = gif->SWidth;
        out.height = gif->SHeight;
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            GraphicsControlBlock control{};
            if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK)
                out.delays.push_back(control.DelayTime);
            for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
                const ExtensionBlock& block = image.ExtensionBlocks[e];
                if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
                    && std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
                    const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
                    out.loops = data.Bytes[1] | (data.Bytes[2] << 8);
                }
            }
            const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            const GifColorType colour = map->Colors[image.RasterBits[0]];
            out.firstPixels.push_back({colour.Red, colour.Green, colour.Blue, 255});
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

TEST(GifWriter, LoopsForeverWithEachFramesDelayAndColours)
{
    testing::TempDir dir;
    const auto target = dir.path() / "anim.gif";
    GifWriter writer(target, 40, 30);
    const Rgba colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const Rgba& colour : colours)
        writer.add(Bitmap(40, 30, colour), 7);
    // Nothing at the target until the file is complete.
    EXPECT_FALSE(std::filesystem::exists(target));
    writer.finish();

    const auto gif = readGif(target);
    ASSERT_TRUE(gif.has_value());
    EXPECT_EQ(gif->width, 40);
    EXPECT_EQ(gif->height, 30);
    EXPECT_EQ(gif->delays, (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(gif->loops, 0);
    ASSERT_EQ(gif->firstPixels.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gif->firstPixels[i], colours[i]) << i;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(GifWriter, AnUnfinishedFileLeavesNothingBehindAndTheTargetUntouched)
{
    testing::TempDir dir;
    const auto target = dir.path() / "old.gif";
    std::ofstream(target) << "old";
    {
        GifWriter writer(target, 8, 8);
        writer.add(Bitmap(8, 8, Rgba{1, 2, 3}), 10);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    std::ifstream in(target);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

TEST(GifWriter, ReplacesAnExistingFileAndRefusesToFinishEmpty)
{
    testing::TempDir dir;
    const auto target = dir.path() / "old.gif";
    std::ofstream(target) << "old";
    {
        GifWriter empty(target, 8, 8);
        EXPECT_THROW(empty.finish(), GifWriteError);
    }
    GifWriter writer(target, 8, 8);
    writer.add(Bitmap(12, 4, Rgba{9, 9, 9}), 3); // other sizes are cut and padded
    writer.finish();
    const auto gif = readGif(target);
    ASSERT_TRUE(gif.has_value());
    EXPECT_EQ(gif->delays.size(), 1u);
    EXPECT_EQ(gif->width, 8);
}

TEST(GifWriter, AFolderThatCannotTakeTheFileIsAnError)
{
    EXPECT_THROW(GifWriter("/nonexistent-folder/x.gif", 8, 8), GifWriteError);
}

} // namespace
} // namespace quillmere::media

#include "platform/media/GifReader.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>

namespace quillmere::media {

namespace {

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

std::optional<int> loopCount(const SavedImage& image)
{
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
        const ExtensionBlock& block = image.ExtensionBlocks[e];
        const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount >= 11
            && std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount >= 3 && data.Bytes[0] == 1)
            return data.Bytes[1] | (data.Bytes[2] << 8);
    }
    return std::nullopt;
}

// Draws one frame's opaque pixels over the canvas, clipped to it.
void drawOver(Bitmap& canvas, const GifFileType& gif, int index)
{
    const SavedImage& image = gif.SavedImages[index];
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif.SColorMap;
    if (!colours || !image.RasterBits)
        return;
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(const_cast<GifFileType*>(&gif), index, &control);
    for (int y = 0; y < desc.Height; ++y) {
        const int canvasY = desc.Top + y;
        if (canvasY < 0 || canvasY >= canvas.height)
            continue;
        for (int x = 0; x < desc.Width; ++x) {
            const int canvasX = desc.Left + x;
            const int colour = image.RasterBits[std::size_t(y) * desc.Width + x];
            if (canvasX < 0 || canvasX >= canvas.width || colour == control.TransparentColor
                || colour >= colours->ColorCount)
                continue;
            std::uint8_t* pixel = canvas.row(canvasY) + std::size_t(canvasX) * 4;
            pixel[0] = colours->Colors[colour].Red;
            pixel[1] = colours->Colors[colour].Green;
            pixel[2] = colours->Colors[colour].Blue;
            pixel[3] = 255;
        }
    }
}

} // namespace

std::optional<GifContents> readGif(const std::filesystem::path& file)
{
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(file.c_str(), &error));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->SWidth <= 0 || gif->SHeight <= 0)
        return std::nullopt;

    GifContents contents;
    contents.width = gif->SWidth;
    contents.height = gif->SHeight;
    Bitmap canvas(contents.width, contents.height);
    for (int i = 0; i < gif->ImageCount; ++i) {
        if (!contents.loops)
            contents.loops = loopCount(gif->SavedImages[i]);
        drawOver(canvas, *gif, i);
        contents.frames.push_back(canvas);
    }
    return contents;
}

} // namespace quillmere::media

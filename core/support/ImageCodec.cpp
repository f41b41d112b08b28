#include "core/support/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>

namespace quillmere::image {

namespace {

struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
};

struct TurboHandle {
    tjhandle handle;
    explicit TurboHandle(tjhandle h) : handle(h) {}
    ~TurboHandle()
    {
        if (handle)
            tjDestroy(handle);
    }
    TurboHandle(const TurboHandle&) = delete;
    TurboHandle& operator=(const TurboHandle&) = delete;
};

// Pictures beyond this many pixels are refused rather than allocated.
constexpr std::uint64_t kMaxPixels = 1ull << 28;

} // namespace

Bytes encodePng(const Bitmap& bitmap)
{
    if (bitmap.empty())
        return {};
    PngImage png;
    png.image.width = static_cast<png_uint_32>(bitmap.width);
    png.image.height = static_cast<png_uint_32>(bitmap.height);
    png.image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, bitmap.pixels.data(), 0, nullptr))
        return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, bitmap.pixels.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes)
{
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
        return std::nullopt;
    if (static_cast<std::uint64_t>(png.image.width) * png.image.height > kMaxPixels)
        return std::nullopt;
    png.image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap(static_cast<int>(png.image.width), static_cast<int>(png.image.height));
    if (!png_image_finish_read(&png.image, nullptr, bitmap.pixels.data(), 0, nullptr))
        return std::nullopt;
    return bitmap;
}

std::optional<std::pair<int, int>> pngSize(std::span<const std::uint8_t> bytes)
{
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
        return std::nullopt;
    return std::pair{static_cast<int>(png.image.width), static_cast<int>(png.image.height)};
}

Bytes encodeJpeg(const Bitmap& bitmap, int quality)
{
    if (bitmap.empty())
        return {};
    TurboHandle compressor(tjInitCompress());
    if (!compressor.handle)
        return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int status = tjCompress2(compressor.handle, bitmap.pixels.data(), bitmap.width, 0, bitmap.height, TJPF_RGBA,
        &buffer, &size, TJSAMP_420, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TJFLAG_ACCURATEDCT);
    const std::unique_ptr<unsigned char, decltype(&tjFree)> owned(buffer, &tjFree);
    if (status != 0)
        return {};
    return Bytes(buffer, buffer + size);
}

std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes)
{
    TurboHandle decompressor(tjInitDecompress());
    if (!decompressor.handle)
        return std::nullopt;
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(decompressor.handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
            &height, &subsampling, &colourspace)
        != 0)
        return std::nullopt;
    if (width <= 0 || height <= 0 || static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels)
        return std::nullopt;
    Bitmap bitmap(width, height);
    if (tjDecompress2(decompressor.handle, bytes.data(), static_cast<unsigned long>(bytes.size()), bitmap.pixels.data(),
            width, 0, height, TJPF_RGBA, TJFLAG_ACCURATEDCT)
        != 0)
        return std::nullopt;
    return bitmap;
}

} // namespace quillmere::image

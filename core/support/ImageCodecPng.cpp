#include "core/support/ImageCodec.h"

#include <png.h>

#include <csetjmp>

namespace quillmere::image {

namespace {

struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

struct PngWriter {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    PngWriter() = default;
};

struct Sink {
    Bytes* out;
    bool failed = false;
};

void append(png_structp png, png_bytep data, std::size_t size)
{
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    try {
        sink->out->insert(sink->out->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        sink->failed = true;
    }
    if (sink->failed)
        png_error(png, "out of memory");
}

void flush(png_structp) {}

// Only plain data lives in this frame: libpng leaves it by longjmp on error.
bool writeRows(png_structp png, png_infop info, const Bitmap& bitmap, bool opaque, Sink& sink)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &sink, append, flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 8,
        opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
        PNG_FILTER_TYPE_BASE);
    // Level 1 with the "up" filter: screenshots compress about as well as at
    // the default level with adaptive filters, at a tenth of the time.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_buffer_size(png, 1 << 18);
    png_write_info(png, info);
    if (opaque)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < bitmap.height; ++y)
        png_write_row(png, bitmap.row(y));
    png_write_end(png, nullptr);
    return true;
}

} // namespace

Bytes encodePng(const Bitmap& bitmap)
{
    if (bitmap.empty())
        return {};
    PngWriter writer;
    if (!writer.info)
        return {};
    Bytes out;
    Sink sink{&out};
    try {
        out.reserve(bitmap.pixels.size() / 4);
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (!writeRows(writer.png, writer.info, bitmap, bitmap.isOpaque(), sink))
        return {};
    return out;
}

std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes, PixelBudget budget)
{
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
        return std::nullopt;
    if (!budget.allows(png.image.width, png.image.height))
        return std::nullopt;
    png.image.format = PNG_FORMAT_RGBA;
    try {
        Bitmap bitmap(static_cast<int>(png.image.width), static_cast<int>(png.image.height));
        if (!png_image_finish_read(&png.image, nullptr, bitmap.pixels.data(), 0, nullptr))
            return std::nullopt;
        return bitmap;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::pair<int, int>> pngSize(std::span<const std::uint8_t> bytes)
{
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
        return std::nullopt;
    return std::pair{static_cast<int>(png.image.width), static_cast<int>(png.image.height)};
}

} // namespace quillmere::image

#include "core/support/ImageCodec.h"

#include "core/support/ImageScale.h"

#include <turbojpeg.h>

#include <memory>

namespace quillmere::image {

namespace {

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

// A progressive file may hold thousands of empty scans, each of which walks
// the whole picture: refuse one with more scans than any encoder writes.
constexpr int kDecodeFlags = TJFLAG_ACCURATEDCT | TJFLAG_LIMITSCANS;

struct Header {
    int width = 0;
    int height = 0;
};

std::optional<Header> readHeader(tjhandle handle, std::span<const std::uint8_t> bytes, PixelBudget budget)
{
    Header header;
    int subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &header.width,
            &header.height, &subsampling, &colourspace)
        != 0)
        return std::nullopt;
    if (!budget.allows(header.width, header.height))
        return std::nullopt;
    return header;
}

// Decodes at width × height, one of the decoder's own scaled sizes.
std::optional<Bitmap> decodeAt(tjhandle handle, std::span<const std::uint8_t> bytes, int width, int height)
{
    try {
        Bitmap bitmap(width, height);
        if (tjDecompress2(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), bitmap.pixels.data(), width,
                0, height, TJPF_RGBA, kDecodeFlags)
            != 0)
            return std::nullopt;
        return bitmap;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace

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

std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes, PixelBudget budget)
{
    TurboHandle decompressor(tjInitDecompress());
    if (!decompressor.handle)
        return std::nullopt;
    const auto header = readHeader(decompressor.handle, bytes, budget);
    if (!header)
        return std::nullopt;
    return decodeAt(decompressor.handle, bytes, header->width, header->height);
}

std::optional<Bitmap> decodeThumbnail(std::span<const std::uint8_t> bytes, int maxSide, PixelBudget budget)
{
    if (auto picture = decodePng(bytes, budget))
        return scaledToFit(*picture, maxSide);

    TurboHandle decompressor(tjInitDecompress());
    if (!decompressor.handle)
        return std::nullopt;
    const auto header = readHeader(decompressor.handle, bytes, budget);
    if (!header)
        return std::nullopt;
    // The smallest of the decoder's scales whose longer side still reaches maxSide.
    int width = header->width, height = header->height;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors && i < count; ++i) {
        const int w = TJSCALED(header->width, factors[i]);
        const int h = TJSCALED(header->height, factors[i]);
        if (std::max(w, h) >= maxSide && static_cast<std::int64_t>(w) * h < static_cast<std::int64_t>(width) * height) {
            width = w;
            height = h;
        }
    }
    auto picture = decodeAt(decompressor.handle, bytes, width, height);
    if (!picture)
        return std::nullopt;
    return scaledToFit(*picture, maxSide);
}

} // namespace quillmere::image

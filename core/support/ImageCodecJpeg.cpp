#include "core/support/ImageCodec.h"

#include "core/support/ImageScale.h"

#include <turbojpeg.h>

#include <limits>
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

// Decodes at the smallest of the decoder's own scales whose longer side
// still reaches minSide; at full size when none is smaller.
std::optional<Bitmap> decodeScaled(std::span<const std::uint8_t> bytes, PixelBudget budget, int minSide)
{
    TurboHandle decompressor(tjInitDecompress());
    if (!decompressor.handle)
        return std::nullopt;
    int fullWidth = 0, fullHeight = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(decompressor.handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &fullWidth,
            &fullHeight, &subsampling, &colourspace)
        != 0)
        return std::nullopt;
    // Before the first scan: the coefficients alone of a picture beyond the
    // budget would take gigabytes.
    if (!budget.allows(fullWidth, fullHeight))
        return std::nullopt;
    int width = fullWidth, height = fullHeight;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors && i < count; ++i) {
        const int w = TJSCALED(fullWidth, factors[i]);
        const int h = TJSCALED(fullHeight, factors[i]);
        if (std::max(w, h) >= minSide && static_cast<std::int64_t>(w) * h < static_cast<std::int64_t>(width) * height) {
            width = w;
            height = h;
        }
    }
    try {
        Bitmap bitmap(width, height);
        if (tjDecompress2(decompressor.handle, bytes.data(), static_cast<unsigned long>(bytes.size()),
                bitmap.pixels.data(), width, 0, height, TJPF_RGBA, kDecodeFlags)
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
    return decodeScaled(bytes, budget, std::numeric_limits<int>::max());
}

std::optional<Bitmap> decodeThumbnail(std::span<const std::uint8_t> bytes, int maxSide, PixelBudget budget)
{
    auto picture = decodePng(bytes, budget);
    if (!picture)
        picture = decodeScaled(bytes, budget, maxSide);
    if (!picture)
        return std::nullopt;
    return scaledToFit(*picture, maxSide);
}

} // namespace quillmere::image

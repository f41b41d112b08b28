#include "core/support/ImageCodec.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstring>
#include <memory>

namespace quillmere::image {

namespace {

// The bytes libtiff reads from or writes to, with its position.
struct Memory {
    Bytes* grown = nullptr; // when writing
    std::span<const std::uint8_t> read;
    std::uint64_t at = 0;

    std::size_t size() const { return grown ? grown->size() : read.size(); }
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto& memory = *static_cast<Memory*>(handle);
    const auto total = memory.size();
    if (size < 0 || memory.at >= total)
        return 0;
    const auto n = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), total - memory.at);
    const auto* source = memory.grown ? memory.grown->data() : memory.read.data();
    std::memcpy(buffer, source + memory.at, n);
    memory.at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto& memory = *static_cast<Memory*>(handle);
    if (!memory.grown || size < 0)
        return -1;
    try {
        const auto end = memory.at + static_cast<std::uint64_t>(size);
        if (end > memory.grown->size())
            memory.grown->resize(end);
        std::memcpy(memory.grown->data() + memory.at, buffer, static_cast<std::size_t>(size));
        memory.at = end;
        return size;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto& memory = *static_cast<Memory*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = memory.at;
    else if (whence == SEEK_END)
        base = memory.size();
    const std::uint64_t target = base + offset;
    // Writing may seek past the end; reading may not.
    if (!memory.grown && target > memory.size())
        return static_cast<toff_t>(-1);
    memory.at = target;
    return target;
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<const Memory*>(handle)->size(); }
int noMap(thandle_t, void**, toff_t*) { return 0; }
void noUnmap(thandle_t, void*, toff_t) {}

// Damaged files are answered by returning nothing; their messages are noise.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct Options {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    ~Options() { TIFFOpenOptionsFree(options); }
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    Options() = default;
};

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle open(Memory& memory, const char* mode, std::int64_t maxAllocation)
{
    const Options options;
    if (!options.options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options.options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.options, quiet, nullptr);
    if (maxAllocation > 0)
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.options, static_cast<tmsize_t>(maxAllocation));
    return TiffHandle(TIFFClientOpenExt("memory", mode, &memory, readProc, writeProc, seekProc, closeProc, sizeProc,
        noMap, noUnmap, options.options));
}

// 8-bit RGB or RGBA, unassociated alpha, stored in strips top row first: read
// rows as they are, which keeps the alpha exact.
bool isPlainRgb(TIFF* tiff)
{
    std::uint16_t bits = 0, samples = 0, photometric = 0, planar = 0, orientation = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return false;
    if (bits != 8 || photometric != PHOTOMETRIC_RGB || planar != PLANARCONFIG_CONTIG
        || orientation != ORIENTATION_TOPLEFT || TIFFIsTiled(tiff))
        return false;
    if (samples == 3)
        return true;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    return samples == 4 && TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount == 1
        && extra[0] == EXTRASAMPLE_UNASSALPHA;
}

bool readPlainRows(TIFF* tiff, Bitmap& bitmap)
{
    std::uint16_t samples = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    if (TIFFScanlineSize64(tiff) != static_cast<std::uint64_t>(bitmap.width) * samples)
        return false;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(bitmap.width) * samples);
    for (int y = 0; y < bitmap.height; ++y) {
        if (TIFFReadScanline(tiff, line.data(), static_cast<std::uint32_t>(y), 0) < 0)
            return false;
        auto* out = bitmap.row(y);
        for (int x = 0; x < bitmap.width; ++x) {
            const auto* in = line.data() + static_cast<std::size_t>(x) * samples;
            out[x * 4] = in[0];
            out[x * 4 + 1] = in[1];
            out[x * 4 + 2] = in[2];
            out[x * 4 + 3] = samples == 4 ? in[3] : 255;
        }
    }
    return true;
}

// Any other kind through libtiff's own conversion, which premultiplies.
bool readConverted(TIFF* tiff, Bitmap& bitmap)
{
    auto* raster = reinterpret_cast<std::uint32_t*>(bitmap.pixels.data());
    if (!TIFFReadRGBAImageOriented(tiff, static_cast<std::uint32_t>(bitmap.width),
            static_cast<std::uint32_t>(bitmap.height), raster, ORIENTATION_TOPLEFT, 0))
        return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(bitmap.width) * bitmap.height; ++i) {
        std::uint32_t packed = 0;
        std::memcpy(&packed, bitmap.pixels.data() + i * 4, sizeof packed);
        const unsigned a = TIFFGetA(packed);
        const auto channel = [a](unsigned c) {
            return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
        };
        auto* out = bitmap.pixels.data() + i * 4;
        out[0] = channel(TIFFGetR(packed));
        out[1] = channel(TIFFGetG(packed));
        out[2] = channel(TIFFGetB(packed));
        out[3] = static_cast<std::uint8_t>(a);
    }
    return true;
}

} // namespace

Bytes encodeTiff(const Bitmap& bitmap)
{
    if (bitmap.empty())
        return {};
    Bytes out;
    Memory memory{&out};
    const bool opaque = bitmap.isOpaque();
    const std::uint16_t samples = opaque ? 3 : 4;
    {
        const TiffHandle tiff = open(memory, "w", 0);
        if (!tiff)
            return {};
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(bitmap.width));
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(bitmap.height));
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tiff.get(), TIFFTAG_ZIPQUALITY, 1);
        if (!opaque) {
            const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tiff.get(), TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff.get(), 0));
        std::vector<std::uint8_t> line(static_cast<std::size_t>(bitmap.width) * samples);
        for (int y = 0; y < bitmap.height; ++y) {
            const auto* in = bitmap.row(y);
            for (int x = 0; x < bitmap.width; ++x) {
                for (int c = 0; c < samples; ++c)
                    line[static_cast<std::size_t>(x) * samples + c] = in[x * 4 + c];
            }
            if (TIFFWriteScanline(tiff.get(), line.data(), static_cast<std::uint32_t>(y), 0) < 0)
                return {};
        }
        if (!TIFFWriteDirectory(tiff.get()))
            return {};
    }
    return out;
}

std::optional<Bitmap> decodeTiff(std::span<const std::uint8_t> bytes, PixelBudget budget)
{
    Memory memory{nullptr, bytes};
    // No single buffer libtiff makes may exceed the picture itself.
    const TiffHandle tiff = open(memory, "rm", std::min(budget.pixels, PixelBudget::ceilingPixels) * 4 + (1 << 20));
    if (!tiff)
        return std::nullopt;
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
        return std::nullopt;
    if (!budget.allows(width, height))
        return std::nullopt;
    try {
        Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
        const bool read = isPlainRgb(tiff.get()) ? readPlainRows(tiff.get(), bitmap) : readConverted(tiff.get(), bitmap);
        if (!read)
            return std::nullopt;
        return bitmap;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace quillmere::image

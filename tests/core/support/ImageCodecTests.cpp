#include "core/support/ImageCodec.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace quillmere {
namespace {

using image::Bytes;
using image::PixelBudget;

void put32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A real one-pixel PNG whose header is rewritten to claim width × height.
Bytes pngClaiming(std::uint32_t width, std::uint32_t height)
{
    Bytes png = image::encodePng(Bitmap(1, 1, {1, 2, 3, 255}));
    put32(png, 16, width);
    put32(png, 20, height);
    put32(png, 29, crc32(png.data() + 12, 17)); // IHDR type and data
    return png;
}

void put16(Bytes& bytes, int value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

void marker(Bytes& bytes, std::uint8_t code)
{
    bytes.push_back(0xFF);
    bytes.push_back(code);
}

// Entropy-coded bits, padded with ones and byte-stuffed as JPEG wants.
class ScanBits {
public:
    void put(std::uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            current_ = static_cast<std::uint8_t>(current_ << 1 | ((value >> i) & 1));
            if (++filled_ == 8)
                flushByte();
        }
    }
    void finish(Bytes& out)
    {
        while (filled_ != 0)
            put(1, 1);
        out.insert(out.end(), bytes_.begin(), bytes_.end());
    }

private:
    void flushByte()
    {
        bytes_.push_back(current_);
        if (current_ == 0xFF)
            bytes_.push_back(0);
        current_ = 0;
        filled_ = 0;
    }
    Bytes bytes_;
    std::uint8_t current_ = 0;
    int filled_ = 0;
};

// A flat grey progressive JPEG: one DC scan and then `acScans` scans of the
// whole AC band, each a single end-of-band run of a few bytes that still
// makes a decoder walk every block. Pictures of 32768 blocks or more get
// scans without data: they are meant to be refused from the header.
Bytes progressiveJpeg(int width, int height, int acScans)
{
    const std::int64_t blocks = static_cast<std::int64_t>((width + 7) / 8) * ((height + 7) / 8);
    const bool withData = blocks < 32768;
    int run = 0; // end-of-band run class: 2^run ≤ blocks
    while (withData && (std::int64_t{2} << run) <= blocks)
        ++run;

    Bytes bytes;
    marker(bytes, 0xD8);
    marker(bytes, 0xDB);
    put16(bytes, 67);
    bytes.push_back(0);
    bytes.insert(bytes.end(), 64, 1);
    marker(bytes, 0xC2);
    put16(bytes, 11);
    bytes.push_back(8);
    put16(bytes, height);
    put16(bytes, width);
    bytes.insert(bytes.end(), {1, 1, 0x11, 0});
    // One one-bit code each, 0: "no difference" for DC, "end of band run" for AC.
    for (const auto [tableClass, symbol] : {std::pair<std::uint8_t, std::uint8_t>{0x00, 0}, {0x10, run << 4}}) {
        marker(bytes, 0xC4);
        put16(bytes, 2 + 1 + 16 + 1);
        bytes.push_back(tableClass);
        bytes.push_back(1);
        bytes.insert(bytes.end(), 15, 0);
        bytes.push_back(symbol);
    }
    const auto scan = [&](std::uint8_t first, std::uint8_t last) {
        marker(bytes, 0xDA);
        put16(bytes, 8);
        bytes.insert(bytes.end(), {1, 1, 0x00, first, last, 0});
        if (!withData)
            return;
        ScanBits bits;
        if (first == 0) {
            for (std::int64_t i = 0; i < blocks; ++i)
                bits.put(0, 1);
        } else {
            bits.put(0, 1);
            bits.put(static_cast<std::uint32_t>(blocks - (std::int64_t{1} << run)), run);
        }
        bits.finish(bytes);
    };
    scan(0, 0);
    for (int i = 0; i < acScans; ++i)
        scan(1, 63);
    marker(bytes, 0xD9);
    return bytes;
}

// A real one-pixel TIFF whose width and height tags are rewritten.
Bytes tiffClaiming(std::uint32_t width, std::uint32_t height)
{
    Bytes tiff = image::encodeTiff(Bitmap(1, 1, {1, 2, 3, 255}));
    // Little-endian classic TIFF: entries of 12 bytes after the entry count.
    std::uint32_t directory = tiff[4] | tiff[5] << 8 | tiff[6] << 16 | static_cast<std::uint32_t>(tiff[7]) << 24;
    const int count = tiff[directory] | tiff[directory + 1] << 8;
    for (int i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + 12 * static_cast<std::size_t>(i);
        const int tag = tiff[entry] | tiff[entry + 1] << 8;
        if (tag != TIFFTAG_IMAGEWIDTH && tag != TIFFTAG_IMAGELENGTH)
            continue;
        const std::uint32_t value = tag == TIFFTAG_IMAGEWIDTH ? width : height;
        tiff[entry + 2] = TIFF_LONG;
        tiff[entry + 3] = 0;
        for (int b = 0; b < 4; ++b)
            tiff[entry + 8 + b] = static_cast<std::uint8_t>(value >> (8 * b));
    }
    return tiff;
}

// Runs `body` in a child whose address space may grow by `headroom` bytes
// at most; true when the child ends normally with status 0.
bool runsWithin(std::size_t headroom, const std::function<bool()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::ifstream status("/proc/self/statm");
        std::size_t pages = 0;
        status >> pages;
        const rlimit limit{pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom,
            pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Bitmap noise(int width, int height, bool opaque)
{
    std::mt19937 random(7);
    Bitmap bitmap(width, height);
    for (auto& byte : bitmap.pixels)
        byte = static_cast<std::uint8_t>(random());
    if (opaque) {
        for (std::size_t i = 3; i < bitmap.pixels.size(); i += 4)
            bitmap.pixels[i] = 255;
    }
    return bitmap;
}

TEST(PixelBudget, AllowsPicturesUpToItsPixelsAndNeverBeyondTheCeiling)
{
    EXPECT_TRUE(PixelBudget::picture().allows(7680, 4320));
    EXPECT_TRUE(PixelBudget::picture().allows(2880, 16384));
    EXPECT_FALSE(PixelBudget::picture().allows(16384, 16384));
    EXPECT_TRUE(PixelBudget::ceiling().allows(16384, 16384));
    EXPECT_FALSE(PixelBudget::ceiling().allows(16384, 16385));
    EXPECT_FALSE(PixelBudget{1ll << 40}.allows(100000, 100000));
    EXPECT_FALSE(PixelBudget{100}.allows(11, 10));
    EXPECT_TRUE(PixelBudget{100}.allows(10, 10));
    EXPECT_FALSE(PixelBudget::ceiling().allows(0, 10));
    EXPECT_FALSE(PixelBudget::ceiling().allows(-1, -1));
}

TEST(ImageCodec, WritesOpaquePngAsRgbAndKeepsAlphaOtherwise)
{
    const Bitmap opaque = noise(33, 17, true);
    const auto rgb = image::encodePng(opaque);
    ASSERT_GT(rgb.size(), 26u);
    EXPECT_EQ(rgb[25], 2); // IHDR colour type: RGB
    EXPECT_EQ(image::decodePng(rgb, PixelBudget::picture()), opaque);

    const Bitmap translucent = noise(33, 17, false);
    const auto rgba = image::encodePng(translucent);
    EXPECT_EQ(rgba[25], 6); // RGBA
    EXPECT_EQ(image::decodePng(rgba, PixelBudget::picture()), translucent);
    EXPECT_TRUE(image::encodePng(Bitmap()).empty());
}

TEST(ImageCodec, RoundTripsTiffExactly)
{
    for (const bool opaque : {true, false}) {
        const Bitmap bitmap = noise(301, 47, opaque);
        const auto tiff = image::encodeTiff(bitmap);
        ASSERT_FALSE(tiff.empty());
        EXPECT_EQ(image::decodeTiff(tiff, PixelBudget::picture()), bitmap) << opaque;
    }
    EXPECT_TRUE(image::encodeTiff(Bitmap()).empty());
}

TEST(ImageCodec, ReadsTiffLayoutsItDoesNotWrite)
{
    // Grey, bottom row first, written by libtiff itself.
    const std::string path = ::testing::TempDir() + "grey.tiff";
    {
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 4);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT);
        std::uint8_t bottom[4] = {10, 10, 10, 10}, top[4] = {200, 200, 200, 200};
        TIFFWriteScanline(tiff, bottom, 0, 0);
        TIFFWriteScanline(tiff, top, 1, 0);
        TIFFClose(tiff);
    }
    std::ifstream file(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto decoded = image::decodeTiff(bytes, PixelBudget::picture());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->at(0, 0), (Rgba{200, 200, 200, 255}));
    EXPECT_EQ(decoded->at(3, 1), (Rgba{10, 10, 10, 255}));
}

TEST(ImageCodec, RefusesWhatIsNoPictureOfItsKind)
{
    const Bytes garbage = {1, 2, 3};
    const auto png = image::encodePng(Bitmap(2, 2));
    const auto tiff = image::encodeTiff(Bitmap(2, 2));
    Bytes truncated(tiff.begin(), tiff.begin() + static_cast<std::ptrdiff_t>(tiff.size() / 2));
    for (const auto& bytes : {garbage, png, truncated}) {
        EXPECT_FALSE(image::decodeJpeg(bytes, PixelBudget::picture()));
        EXPECT_FALSE(image::decodeTiff(bytes, PixelBudget::picture()));
    }
    EXPECT_FALSE(image::decodePng(garbage, PixelBudget::picture()));
    EXPECT_FALSE(image::decodePng(tiff, PixelBudget::picture()));
}

TEST(ImageCodec, RefusesHeadersBeyondTheBudgetBeforeAllocating)
{
    // JPEG sides stop at 65535.
    const Bytes png = pngClaiming(100000, 100000);
    const Bytes jpeg = progressiveJpeg(65500, 65500, 1);
    const Bytes tiff = tiffClaiming(100000, 100000);
    ASSERT_EQ(image::pngSize(png), (std::pair{100000, 100000}));
    EXPECT_TRUE(runsWithin(64 << 20, [&] {
        for (const auto budget : {PixelBudget::picture(), PixelBudget::ceiling(), PixelBudget{1ll << 40}}) {
            if (image::decodePng(png, budget) || image::decodeJpeg(jpeg, budget) || image::decodeTiff(tiff, budget)
                || image::decodeThumbnail(png, 64, budget) || image::decodeThumbnail(jpeg, 64, budget))
                return false;
        }
        return true;
    }));

    // Within the ceiling but beyond the caller's budget.
    const Bytes largePng = pngClaiming(12000, 12000);
    const Bytes largeTiff = tiffClaiming(12000, 12000);
    const Bytes largeJpeg = progressiveJpeg(12000, 12000, 1);
    EXPECT_TRUE(runsWithin(64 << 20, [&] {
        const auto budget = PixelBudget::picture();
        return !image::decodePng(largePng, budget) && !image::decodeTiff(largeTiff, budget)
            && !image::decodeJpeg(largeJpeg, budget);
    }));
}

TEST(ImageCodec, RefusesProgressiveScanBombsQuickly)
{
    using Clock = std::chrono::steady_clock;
    // A few kilobytes claiming 16384 × 16384: refused before the first scan.
    const Bytes huge = progressiveJpeg(16384, 16384, 3000);
    ASSERT_LT(huge.size(), 64u * 1024);
    auto start = Clock::now();
    EXPECT_TRUE(runsWithin(16 << 20, [&] { return !image::decodeJpeg(huge, PixelBudget::picture()); }));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));

    // Within the budget: thousands of scans are refused, a handful are read.
    const Bytes bomb = progressiveJpeg(1024, 1024, 3000);
    ASSERT_LT(bomb.size(), 64u * 1024);
    start = Clock::now();
    EXPECT_FALSE(image::decodeJpeg(bomb, PixelBudget::picture()));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    for (const auto& [width, height] : {std::pair{64, 64}, std::pair{1024, 1024}, std::pair{200, 120}}) {
        const auto plain = image::decodeJpeg(progressiveJpeg(width, height, 9), PixelBudget::picture());
        ASSERT_TRUE(plain) << width;
        EXPECT_EQ(plain->width, width);
        EXPECT_EQ(plain->at(width / 2, height / 2), (Rgba{128, 128, 128, 255}));
    }
}

TEST(ImageCodec, DecodesThumbnailsWithinTheirSide)
{
    const Bitmap picture(1600, 1200, {20, 120, 220, 255});
    for (const auto& bytes : {image::encodePng(picture), image::encodeJpeg(picture, 90)}) {
        const auto thumbnail = image::decodeThumbnail(bytes, 256, PixelBudget::picture());
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->width, 256);
        EXPECT_EQ(thumbnail->height, 192);
        EXPECT_NEAR(thumbnail->at(100, 100).b, 220, 4);
    }
    EXPECT_FALSE(image::decodeThumbnail(image::encodePng(picture), 256, PixelBudget{1000}));
}

} // namespace
} // namespace quillmere

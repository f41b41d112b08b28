#include "core/capture/TextPatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillmere {
namespace {

using TextPatch::RGB;

struct Patch {
    int width;
    int height;
    std::vector<uint8_t> bytes;

    Patch(int w, int h, RGB fill) : width(w), height(h), bytes(static_cast<std::size_t>(4 * w * h))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                set(x, y, fill);
    }
    void set(int x, int y, RGB c)
    {
        auto* p = &bytes[static_cast<std::size_t>(4 * (y * width + x))];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 7; // alpha is never read
    }
    std::optional<TextPatch::Colors> colors() const { return TextPatch::colors(bytes, width, height, 4 * width); }
};

TEST(TextPatch, SinglePixelIsItsOwnBackground)
{
    EXPECT_EQ(Patch(1, 1, {10, 20, 30}).colors(), (TextPatch::Colors{{10, 20, 30}, {255, 255, 255}}));
    EXPECT_EQ(Patch(1, 1, {240, 240, 240}).colors(), (TextPatch::Colors{{240, 240, 240}, {0, 0, 0}}));
}

TEST(TextPatch, FlatPatchesGetContrastingInk)
{
    Patch dark(6, 4, {20, 20, 30});
    dark.set(2, 2, {40, 40, 40}); // within the flat limit
    EXPECT_EQ(dark.colors(), (TextPatch::Colors{{20, 20, 30}, {255, 255, 255}}));
    Patch light(6, 4, {250, 250, 250});
    light.set(3, 1, {235, 235, 235});
    EXPECT_EQ(light.colors(), (TextPatch::Colors{{250, 250, 250}, {0, 0, 0}}));
}

TEST(TextPatch, DarkTextOnWhiteLeavesOutAntialiasedEdges)
{
    Patch p(10, 5, {255, 255, 255});
    p.set(3, 2, {10, 10, 10});
    p.set(4, 2, {30, 30, 30});
    p.set(5, 2, {200, 200, 200}); // edge pixel near white
    EXPECT_EQ(p.colors(), (TextPatch::Colors{{255, 255, 255}, {20, 20, 20}}));
}

TEST(TextPatch, NoClearMajorityUsesTheFullestCoarseBin)
{
    // A noisy border: no exact colour reaches a quarter, but all fall in one bin.
    Patch p(8, 2, {0, 0, 0});
    for (int x = 0; x < 8; ++x) {
        p.set(x, 0, {static_cast<uint8_t>(160 + x), 160, 160});
        p.set(x, 1, {static_cast<uint8_t>(168 + (x % 8)), 161, 162});
    }
    // The bin's mean, each channel rounded down.
    EXPECT_EQ(p.colors(), (TextPatch::Colors{{167, 160, 161}, {0, 0, 0}}));
}

TEST(TextPatch, RefusesBuffersThatDoNotCoverThePatch)
{
    const std::vector<uint8_t> bytes(4 * 3 * 2 - 1);
    EXPECT_EQ(TextPatch::colors(bytes, 3, 2, 12), std::nullopt);
    EXPECT_EQ(TextPatch::colors({}, 0, 0, 0), std::nullopt);
    const std::vector<uint8_t> enough(64);
    EXPECT_EQ(TextPatch::colors(enough, 3, 2, -12), std::nullopt);
    EXPECT_EQ(TextPatch::colors(enough, 3, 2, 4), std::nullopt); // rows narrower than the patch
    // The last row needs only its pixels, not a full stride.
    const std::vector<uint8_t> tight(16 + 12);
    EXPECT_TRUE(TextPatch::colors(tight, 3, 2, 16));
}

TEST(TextPatch, UnchangedEnds)
{
    struct Case {
        const char* from;
        const char* to;
        std::size_t prefix;
        std::size_t suffix;
    };
    const Case cases[] = {
        {"cat", "cart", 2, 1},
        {"same", "same", 4, 0},
        {"", "new", 0, 0},
        {"ab", "abc", 2, 0},
        {"bc", "abc", 0, 2},
        {"abc", "ab", 2, 0},
        {"aaa", "aa", 2, 0},
        {"caf\xC3\xA9!", "cafe\xCC\x81?", 4, 0},        // é precomposed and decomposed are one character
        {"\xF0\x9F\x91\x8D x", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD x", 0, 2}, // a skin tone makes a new character
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextPatch::unchanged(c.from, c.to), (TextPatch::Unchanged{c.prefix, c.suffix})) << c.from << " → " << c.to;
}

TEST(TextPatch, FontSizeFitsTheLine)
{
    EXPECT_DOUBLE_EQ(TextPatch::fontSize(100, 20, 0, 12), 16.4);
    EXPECT_DOUBLE_EQ(TextPatch::fontSize(-1, 20, 50, 12), 16.4);
    EXPECT_DOUBLE_EQ(TextPatch::fontSize(100, 20, 75, 12), 16);           // within the clamp
    EXPECT_DOUBLE_EQ(TextPatch::fontSize(100, 20, 1000, 12), 0.7 * 16.4);  // too small
    EXPECT_DOUBLE_EQ(TextPatch::fontSize(100, 20, 10, 12), 1.25 * 16.4);   // too large
    EXPECT_DOUBLE_EQ(TextPatch::fontSize(100, 0.5, 10, 12), 1);
}

} // namespace
} // namespace quillmere

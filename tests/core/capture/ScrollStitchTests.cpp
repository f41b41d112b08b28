#include "core/capture/ScrollStitch.h"
#include "tests/core/capture/ScrollTestPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <span>
#include <tuple>

namespace quillmere {
namespace {

using testing::printsOf;
using testing::profilesOf;

constexpr std::uint64_t basis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t prime = 0x100000001b3ULL;

Bitmap rowOfPixels(std::vector<Rgba> pixels) {
    Bitmap bitmap(int(pixels.size()), 1);
    for (int x = 0; x < bitmap.width; ++x)
        bitmap.set(x, 0, pixels[std::size_t(x)]);
    return bitmap;
}

TEST(ScrollStitchPrints, HashesFiveBitLumaWithFnv1a) {
    // Lumas: (54*200 + 183*100 + 19*50) >> 11 = 14, white >> 11 = 31.
    const auto prints = printsOf(rowOfPixels({{200, 100, 50, 255}, {255, 255, 255, 0}}));
    const std::uint64_t expected = (((basis ^ 14u) * prime) ^ 31u) * prime;
    EXPECT_EQ(prints, std::vector<std::uint64_t>{expected});
}

TEST(ScrollStitchPrints, PlainAndNarrowRowsPrintZero) {
    struct Case {
        const char* name;
        Bitmap row;
        int ignoringRight;
    };
    const Case cases[] = {
        {"one colour", rowOfPixels({{9, 9, 9, 255}, {9, 9, 9, 255}, {9, 9, 9, 255}}), 0},
        {"equal after quantising", rowOfPixels({{0, 0, 0, 255}, {7, 7, 7, 255}}), 0},
        {"single pixel", rowOfPixels({{0, 0, 0, 255}}), 0},
        {"difference only in the ignored strip", rowOfPixels({{0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}), 1},
        {"nothing usable", rowOfPixels({{0, 0, 0, 255}, {255, 255, 255, 255}}), 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printsOf(c.row, c.ignoringRight), std::vector<std::uint64_t>{0}) << c.name;
    EXPECT_TRUE(ScrollStitch::rowPrints({}, 1, 0, 4, 0).empty());
}

TEST(ScrollStitchPrints, BuffersWithPaddedRowsAndManyRowsAgreeWithSingleRows) {
    // Rows hashed four at a time must match rows hashed alone.
    const testing::ScrollTestPage page;
    const Bitmap frame = page.frame(3);
    const auto prints = printsOf(frame);
    std::vector<std::uint8_t> padded;
    const std::size_t stride = frame.rowBytes() + 12;
    for (int y = 0; y < frame.height; ++y) {
        padded.insert(padded.end(), frame.row(y), frame.row(y) + frame.rowBytes());
        padded.resize(stride * std::size_t(y + 1), 0xEE);
    }
    EXPECT_EQ(ScrollStitch::rowPrints(padded, frame.width, frame.height, stride, 0), prints);
    for (int y : {0, 5, 9, 117, 119}) {
        Bitmap single(frame.width, 1);
        std::copy(frame.row(y), frame.row(y) + frame.rowBytes(), single.row(0));
        EXPECT_EQ(printsOf(single)[0], prints[std::size_t(y)]) << y;
    }
}

TEST(ScrollStitchProfiles, AverageEightBitLumaPerBin) {
    // 128 pixels: two per bin; the bins hold the floor of their mean luma.
    Bitmap row(128, 1);
    for (int x = 0; x < 128; ++x)
        row.set(x, 0, {std::uint8_t(x), std::uint8_t(x), std::uint8_t(x), 255});
    const auto profile = profilesOf(row);
    ASSERT_EQ(profile.size(), 64u);
    for (int bin = 0; bin < 64; ++bin) {
        const unsigned a = (256u * unsigned(2 * bin)) >> 8, b = (256u * unsigned(2 * bin + 1)) >> 8;
        EXPECT_EQ(profile[std::size_t(bin)], (a + b) / 2) << bin;
    }
}

TEST(ScrollStitchProfiles, NarrowRowsLeaveBinsEmpty) {
    const Bitmap row = rowOfPixels({{255, 255, 255, 255}, {200, 100, 50, 255}, {0, 0, 0, 255}, {10, 20, 30, 255}});
    auto expected = std::vector<std::uint8_t>(64, 0);
    expected[0] = 255;
    expected[16] = (54 * 200 + 183 * 100 + 19 * 50) >> 8;
    expected[32] = 0;
    expected[48] = (54 * 10 + 183 * 20 + 19 * 30) >> 8;
    EXPECT_EQ(profilesOf(row), expected);

    // Nothing usable: the first pixel alone fills bin 0.
    auto firstOnly = std::vector<std::uint8_t>(64, 0);
    firstOnly[0] = 255;
    EXPECT_EQ(profilesOf(row, 4), firstOnly);
    EXPECT_EQ(profilesOf(row, 9), firstOnly);
}

// Row print straight from its definition, to check the fast paths against.
std::uint64_t referencePrint(const std::uint8_t* row, int usable) {
    if (usable < 2)
        return 0;
    const auto luma = [&](int x) { return (54u * row[4 * x] + 183u * row[4 * x + 1] + 19u * row[4 * x + 2]) >> 11; };
    std::uint64_t hash = (basis ^ luma(0)) * prime;
    bool varied = false;
    for (int x = 1; x < usable; ++x) {
        hash = (hash ^ luma(x)) * prime;
        varied = varied || luma(x) != luma(0);
    }
    return !varied ? 0 : hash == 0 ? 1 : hash;
}

// Row profile straight from its definition: pixel x of w lies in bin x * 64 / w.
std::vector<std::uint8_t> referenceProfile(const std::uint8_t* row, int usable) {
    const int w = std::max(usable, 1);
    std::vector<std::uint32_t> sums(64, 0), counts(64, 0);
    for (int x = 0; x < w; ++x) {
        const std::size_t bin = std::size_t(std::int64_t(x) * 64 / w);
        sums[bin] += (54u * row[4 * x] + 183u * row[4 * x + 1] + 19u * row[4 * x + 2]) >> 8;
        ++counts[bin];
    }
    std::vector<std::uint8_t> profile(64, 0);
    for (std::size_t bin = 0; bin < 64; ++bin)
        if (counts[bin] > 0)
            profile[bin] = std::uint8_t(sums[bin] / counts[bin]);
    return profile;
}

TEST(ScrollStitchPrintsAndProfiles, OnePassEqualsTheSeparateFunctions) {
    struct Shape {
        int width, height, padding, ignoringRight;
        int levels; // distinct channel values; few make plain rows likely
    };
    const Shape shapes[] = {
        {300, 37, 0, 0, 256}, {257, 9, 12, 17, 256}, {64, 4, 4, 0, 2}, {63, 3, 0, -2, 256},
        {5, 11, 8, 3, 1},     {3, 6, 0, 3, 256},     {2, 5, 0, 9, 256}, {1, 7, 4, 0, 256},
        {90, 0, 0, 0, 256},   {700, 18, 0, 1, 3},
    };
    std::uint32_t seed = 1;
    for (const auto& shape : shapes) {
        const std::size_t stride = std::size_t(shape.width) * 4 + std::size_t(shape.padding);
        std::vector<std::uint8_t> pixels(stride * std::size_t(shape.height));
        for (auto& byte : pixels)
            byte = std::uint8_t(testing::mix(seed++) % std::uint32_t(shape.levels) * (255 / std::max(shape.levels - 1, 1)));
        const auto args = std::tuple{std::span<const std::uint8_t>(pixels), shape.width, shape.height, stride,
                                     shape.ignoringRight};
        const auto both = std::apply(ScrollStitch::rowPrintsAndProfiles, args);
        const auto prints = std::apply(ScrollStitch::rowPrints, args);
        EXPECT_EQ(both.prints, prints) << shape.width << "x" << shape.height;
        EXPECT_EQ(both.profiles, std::apply(ScrollStitch::rowProfiles, args)) << shape.width << "x" << shape.height;
        ASSERT_EQ(prints.size(), std::size_t(shape.height));
        const int usable = shape.width - std::max(shape.ignoringRight, 0);
        for (int y = 0; y < shape.height; ++y) {
            EXPECT_EQ(prints[std::size_t(y)], referencePrint(pixels.data() + stride * std::size_t(y), usable))
                << shape.width << "x" << shape.height << " row " << y;
            const auto profile = std::span(both.profiles).subspan(std::size_t(y) * 64, 64);
            EXPECT_EQ(std::vector<std::uint8_t>(profile.begin(), profile.end()),
                      referenceProfile(pixels.data() + stride * std::size_t(y), usable))
                << shape.width << "x" << shape.height << " row " << y;
        }
    }
}

TEST(ScrollStitchLooksStill, ComparesMeanBinDifference) {
    const std::vector<std::uint64_t> prints{1, 2};
    std::vector<std::uint8_t> a(128, 100), b(128, 100);
    EXPECT_TRUE(ScrollStitch::looksStill(prints, prints, a, b, 0));
    std::fill(b.begin(), b.begin() + 64, 105); // mean difference 2.5
    EXPECT_TRUE(ScrollStitch::looksStill(prints, prints, a, b, 2.5));
    EXPECT_FALSE(ScrollStitch::looksStill(prints, prints, a, b, 2.49));

    const std::vector<std::uint64_t> plain{0, 0};
    EXPECT_FALSE(ScrollStitch::looksStill(plain, plain, a, a, 10));  // no informative row
    EXPECT_FALSE(ScrollStitch::looksStill({}, {}, {}, {}, 10));       // empty
    EXPECT_FALSE(ScrollStitch::looksStill(prints, std::vector<std::uint64_t>{1}, a, b, 10)); // other length
    EXPECT_FALSE(ScrollStitch::looksStill(prints, prints, a, {b.begin(), b.begin() + 64}, 10));
}

std::vector<std::uint64_t> sequence(int from, int count) {
    std::vector<std::uint64_t> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), std::uint64_t(from));
    return values;
}

TEST(ScrollStitchMatch, FindsMovementsAndRefusesStillOrShortFrames) {
    const auto a = sequence(100, 40);
    auto down1 = sequence(101, 40);
    auto up1 = sequence(99, 40);
    auto down7 = sequence(107, 40);
    EXPECT_EQ(ScrollStitch::match(a, down1, 12, 0.9), ScrollStitch::Match(1, 0, 0));
    EXPECT_EQ(ScrollStitch::match(a, up1, 12, 0.9), ScrollStitch::Match(-1, 0, 0));
    EXPECT_EQ(ScrollStitch::match(a, down7, 12, 0.9), ScrollStitch::Match(7, 0, 0));
    EXPECT_EQ(ScrollStitch::match(a, a, 12, 0.9), std::nullopt);                     // nothing moved
    EXPECT_EQ(ScrollStitch::match(a, sequence(101, 39), 12, 0.9), std::nullopt);     // other length
    EXPECT_EQ(ScrollStitch::match(sequence(0, 15), sequence(1, 15), 12, 0.9), std::nullopt); // < minOverlap + 4
    EXPECT_EQ(ScrollStitch::match(a, sequence(500, 40), 12, 0.9), std::nullopt);   // nothing shared
}

TEST(ScrollStitchMatch, ReportsStillHeaderAndFooter) {
    // Header: two printed rows over two blank ones; footer: one blank row over a printed one.
    std::vector<std::uint64_t> a{7, 8, 0, 0}, b{7, 8, 0, 0};
    const auto contentA = sequence(100, 30), contentB = sequence(103, 30);
    a.insert(a.end(), contentA.begin(), contentA.end());
    b.insert(b.end(), contentB.begin(), contentB.end());
    for (auto* frame : {&a, &b}) {
        frame->push_back(0);
        frame->push_back(9);
    }
    EXPECT_EQ(ScrollStitch::match(a, b, 12, 0.9), ScrollStitch::Match(3, 4, 2, 2, 1));

    // A blank row right above a printed footer is equal in both frames but not fixed.
    a[a.size() - 2] = 5;
    b[b.size() - 2] = 5;
    a[a.size() - 3] = 0;
    b[b.size() - 3] = 0;
    EXPECT_EQ(ScrollStitch::match(a, b, 12, 0.9)->fixedBottom, 2);
}

TEST(ScrollStitchMatch, HeaderIsCappedAtThirtyFivePercent) {
    std::vector<std::uint64_t> a = sequence(1, 50), b = sequence(1, 50);
    const auto contentA = sequence(100, 50), contentB = sequence(102, 50);
    a.insert(a.end(), contentA.begin(), contentA.end());
    b.insert(b.end(), contentB.begin(), contentB.end());
    // The 15 still rows left in the band lower the score of the true shift.
    const auto found = ScrollStitch::match(a, b, 12, 0.7);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->shift, 2);
    EXPECT_EQ(found->top, 35);
}

TEST(ScrollStitchMatch, NearTiesGoToTheSmallerMovement) {
    // Half of B moved by +p, the other half by -q: two candidates of near-equal score.
    const auto a = sequence(100, 40);
    const auto split = [&](int down, int up) {
        std::vector<std::uint64_t> b(40);
        for (int k = 0; k < 40; ++k)
            b[std::size_t(k)] = k < 20 ? a[std::size_t(k + down)] : a[std::size_t(k - up)];
        return b;
    };
    struct Case {
        int down, up, expected;
    };
    // Scores: +2 and -2 both 20/38; +3 is 20/37, 0.014 above -2's 20/38.
    for (const Case c : {Case{2, 2, 2}, Case{3, 2, -2}})
        EXPECT_EQ(ScrollStitch::match(a, split(c.down, c.up), 4, 0.5)->shift, c.expected)
            << c.down << " / " << c.up;
    EXPECT_EQ(ScrollStitch::match(a, split(2, 2), 4, 0.6), std::nullopt); // below threshold
}

TEST(ScrollStitchMatch, RepeatedPrintsCanScoreAboveOne) {
    // Stripes: every print occurs twice, so the true shift collects two votes per row.
    std::vector<std::uint64_t> a(40), b(40);
    for (int k = 0; k < 40; ++k) {
        a[std::size_t(k)] = std::uint64_t(1 + (k % 20));
        b[std::size_t(k)] = std::uint64_t(1 + ((k + 1) % 20));
    }
    EXPECT_EQ(ScrollStitch::match(a, b, 12, 1.0)->shift, 1);
}

// Profiles of a page whose rows all look different; `noise` nudges bins so
// prints would differ while profiles stay close.
struct ProfiledFrame {
    std::vector<std::uint64_t> prints;
    std::vector<std::uint8_t> profiles;
};

ProfiledFrame profiled(int scroll, int rows, int period, std::uint64_t printSeed, int noise) {
    ProfiledFrame frame;
    for (int r = 0; r < rows; ++r) {
        const int pageRow = (scroll + r) % period;
        frame.prints.push_back(printSeed * 1000 + std::uint64_t(r) + 1);
        for (int k = 0; k < 64; ++k) {
            int value = int(testing::mix(std::uint32_t(pageRow * 64 + k)) % 200) + 20;
            value += ((r + k) % 2 == 0) ? noise : -noise;
            frame.profiles.push_back(std::uint8_t(value));
        }
    }
    return frame;
}

std::optional<ScrollStitch::Match> loose(const ProfiledFrame& a, const ProfiledFrame& b, double share = 0.2) {
    return ScrollStitch::looseMatch(a.prints, b.prints, a.profiles, b.profiles, share, 2.5);
}

TEST(ScrollStitchLooseMatch, FindsMovementByProfiles) {
    const auto a = profiled(0, 80, 100000, 1, 0);
    EXPECT_EQ(loose(a, profiled(9, 80, 100000, 2, 1)), ScrollStitch::Match(9, 0, 0));
    EXPECT_EQ(loose(profiled(20, 80, 100000, 1, 0), profiled(13, 80, 100000, 3, 2)), ScrollStitch::Match(-7, 0, 0));
}

TEST(ScrollStitchLooseMatch, RefusesWhatCannotBeTrusted) {
    const auto a = profiled(0, 80, 100000, 1, 0);
    EXPECT_EQ(loose(profiled(0, 39, 100000, 1, 0), profiled(3, 39, 100000, 2, 0)), std::nullopt); // < 40 rows
    EXPECT_EQ(loose(a, profiled(0, 80, 100000, 2, 1)), std::nullopt);  // did not move
    EXPECT_EQ(loose(a, profiled(9, 80, 100000, 2, 20)), std::nullopt); // too different
    // Periodic content: shifts 8 rows apart cost the same.
    EXPECT_EQ(loose(profiled(0, 80, 8, 1, 0), profiled(3, 80, 8, 2, 1)), std::nullopt);
    // A band of 24 rows: header and footer prints equal in both frames.
    auto small = profiled(0, 40, 100000, 1, 0), moved = profiled(4, 40, 100000, 2, 0);
    for (int r = 0; r < 8; ++r)
        moved.prints[std::size_t(r)] = small.prints[std::size_t(r)];
    for (int r = 32; r < 40; ++r)
        moved.prints[std::size_t(r)] = small.prints[std::size_t(r)];
    EXPECT_EQ(loose(small, moved), std::nullopt);
    EXPECT_EQ(ScrollStitch::looseMatch(a.prints, a.prints, a.profiles, {}, 0.2, 2.5), std::nullopt);
}

} // namespace
} // namespace quillmere

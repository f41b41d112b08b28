#include "SuiteFixture.h"

#include "app/imaging/WatermarkLogos.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/WatermarkKit.h"
#include "core/capture/WatermarkText.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

using namespace WatermarkSelfTest;

QImage filled(int width, int height, QColor colour)
{
    QImage picture(width, height, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(colour);
    return picture;
}

TEST(WatermarkKit, ChangedMeasuresRegionsAsTheChecksCountThem)
{
    const QImage grey = filled(10, 10, QColor(100, 100, 100));
    QImage marked = grey;
    marked.setPixelColor(9, 9, QColor(106, 100, 100)); // 6 above: counts at 0.02 (limit 5)
    marked.setPixelColor(0, 0, QColor(115, 100, 100)); // 15: not at 0.06 (limit 15)
    const QImage black = filled(10, 10, Qt::black);
    QImage alphaOnly = black;
    alphaOnly.setPixelColor(5, 5, QColor(0, 0, 0, 100));
    struct Case {
        const char* what;
        QImage other;
        std::optional<QRectF> region;
        double threshold;
        double expected;
    };
    const std::vector<Case> cases{
        {"different sizes", filled(10, 11, Qt::gray), QRectF(0, 0, 0, 0), 0.02, 1},
        {"region outside", marked, QRectF(20, 20, 5, 5), 0.02, 0},
        {"empty region", marked, QRectF(3, 3, 0, 4), 0.02, 0},
        {"6 counts at 0.02", marked, std::nullopt, 0.02, 2 / 100.0},
        {"15 is not more than 15 at 0.06", marked, std::nullopt, 0.06, 0},
        {"a fractional region is widened", marked, QRectF(8.5, 8.5, 1, 1), 0.02, 1 / 4.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(changed(grey, c.other, c.region, c.threshold), c.expected) << c.what;
    EXPECT_EQ(changed(black, alphaOnly), 0) << "alpha alone never counts";
    EXPECT_DOUBLE_EQ(maxChange(grey, marked), 15 / 255.0);
}

TEST(WatermarkKit, GridCellsGoRowByRowAndShareFractionalBorders)
{
    const QImage plain = filled(10, 15, Qt::white);
    QImage marked = plain;
    marked.setPixelColor(0, 14, Qt::black);
    EXPECT_TRUE(grid(plain, marked, 0, 3).empty());
    EXPECT_TRUE(grid(plain, marked, 3, 0).empty());
    const auto bands = grid(plain, marked, 1, 15);
    ASSERT_EQ(bands.size(), 15u);
    EXPECT_DOUBLE_EQ(bands[14], 1 / 10.0) << "the bottom band";
    EXPECT_DOUBLE_EQ(bands[0], 0);
    // Cells of 10/3 pixels: the column at x 3 belongs to the first two cells.
    QImage border = plain;
    border.setPixelColor(3, 0, Qt::black);
    const auto cells = grid(plain, border, 3, 1);
    EXPECT_GT(cells[0], 0);
    EXPECT_GT(cells[1], 0);
    EXPECT_EQ(cells[2], 0);
}

TEST(WatermarkKit, SamplePicturesHaveTheirShapes)
{
    const auto big = scaled(filled(960, 540, Qt::white), 1.5);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), QSize(1440, 810));

    const auto page = longPage(800, 6000);
    ASSERT_TRUE(page);
    int headings = 0;
    int bars = 0;
    int lastBottom = 0;
    bool inBar = false;
    for (int y = 0; y < page->height(); ++y) {
        const auto colour = SelfTest::pixel(*page, 60, y);
        const bool bar = colour.r < 0.99;
        if (bar && !inBar) {
            ++bars;
            if (colour.r < 0.5 || SelfTest::pixel(*page, 60, y + 10).r < 0.5)
                ++headings;
        }
        if (bar)
            lastBottom = y;
        inBar = bar;
    }
    EXPECT_EQ(bars, 158);
    EXPECT_EQ(headings, 18);
    EXPECT_EQ(page->height() - 1 - lastBottom, 42) << "the last bar stands 42 px above the bottom";
    const auto plain = longPage(300, 120);
    ASSERT_TRUE(plain);
    EXPECT_EQ(maxChange(*plain, filled(300, 120, Qt::white)), 0) << "too short for any bar";

    const auto logo = sampleLogo();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->size(), QSize(256, 256));
    EXPECT_EQ(logo->pixelColor(2, 2).alpha(), 0) << "outside the disc";
    const auto isBlue = [](const SelfTest::RGB& colour) {
        return std::abs(colour.r - 10 / 255.0) < 1e-6 && std::abs(colour.g - 132 / 255.0) < 1e-6 && colour.b == 1;
    };
    EXPECT_TRUE(isBlue(SelfTest::pixel(*logo, 20, 128))) << "the disc";
    EXPECT_EQ(SelfTest::pixel(*logo, 128, 90), (SelfTest::RGB{1, 1, 1})) << "the card";
    EXPECT_TRUE(isBlue(SelfTest::pixel(*logo, 110, 256 - 126))) << "its lower line";
}

TEST(WatermarkKit, TheContextFillsThePlaceholdersTheSameEveryTime)
{
    EXPECT_EQ(WatermarkText::resolve("{date} {time} {user} {app}", context()), "2026-12-10 09:05 Ada Lee Safari");
}

TEST(WatermarkKit, SavedSettingsPutTheUserBackAndDeleteOnlyTheRunsLogos)
{
    testing::ShellFixture shell;
    Preferences& preferences = shell.start();
    testing::seedUser(preferences);
    preferences.setWatermarkAlways(true);
    const auto folder = *WatermarkLogos::folder();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "logo-old.png") << "old";
    const testing::Untouched before(shell.dir.path());
    {
        SavedSettings saved(preferences);
        preferences.setWatermarkAlways(false);
        preferences.setCaptureSound(!preferences.captureSound());
        preferences.setWatermarkName(QStringLiteral("Someone"));
        desktop::Pasteboard::general().clearContents();
        std::ofstream(folder / "logo-old.png") << "rewritten";
        for (const char* name : {"logo-run-1.png", "logo-run-2.png"}) {
            std::ofstream(folder / name) << "run";
            saved.stored(name);
        }
        std::ofstream(folder / "logo-theirs.png") << "another copy's import";
    }
    EXPECT_TRUE(before.same()) << "settings file and pasteboard as they were";
    EXPECT_TRUE(std::filesystem::exists(folder / "logo-old.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "logo-run-1.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "logo-run-2.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "logo-theirs.png")) << "not this run's to delete";
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quillmere

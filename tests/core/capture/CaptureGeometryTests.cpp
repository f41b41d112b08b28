#include "core/capture/CaptureGeometry.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace quillmere {
namespace {

namespace cg = CaptureGeometry;
namespace fs = std::filesystem;

void expectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_DOUBLE_EQ(actual.origin.x, expected.origin.x);
    EXPECT_DOUBLE_EQ(actual.origin.y, expected.origin.y);
    EXPECT_DOUBLE_EQ(actual.size.width, expected.size.width);
    EXPECT_DOUBLE_EQ(actual.size.height, expected.size.height);
}

void expectPoint(Point actual, Point expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(Geometry, StandardisesIntersectsAndRoundsOutwards)
{
    expectRect(intersection(makeRect(0, 0, 10, 10), makeRect(5, -5, 10, 10)), makeRect(5, 0, 5, 5));
    expectRect(intersection(makeRect(10, 10, -10, -10), makeRect(5, -5, 10, 10)), makeRect(5, 0, 5, 5));
    EXPECT_TRUE(isNull(intersection(makeRect(0, 0, 10, 10), makeRect(20, 20, 5, 5))));
    EXPECT_TRUE(isEmpty(nullRect()));
    expectRect(integral(makeRect(0.5, 1.2, 2, 2)), makeRect(0, 1, 3, 3));
    expectRect(integral(makeRect(2.5, 3.2, -2, -2)), makeRect(0, 1, 3, 3));
    EXPECT_DOUBLE_EQ(maxX(makeRect(10, 0, -4, 1)), 10);
}

TEST(CaptureGeometry, RectSpannedByTwoPoints)
{
    expectRect(cg::rect({10, 50}, {30, 20}), makeRect(10, 20, 20, 30));
}

TEST(CaptureGeometry, PixelRectFlipsAndScales)
{
    const auto pixels = cg::pixelRect(makeRect(100, 100, 50, 20), {1000, 800}, {2000, 1600});
    ASSERT_TRUE(pixels);
    expectRect(*pixels, makeRect(200, 1360, 100, 40));

    // Partly outside: clipped to the image.
    const auto clipped = cg::pixelRect(makeRect(-10, -10, 20, 20), {1000, 800}, {1000, 800});
    ASSERT_TRUE(clipped);
    expectRect(*clipped, makeRect(0, 790, 10, 10));

    // Fractions grow outwards to whole pixels.
    const auto fractional = cg::pixelRect(makeRect(0.25, 0.25, 0.5, 0.5), {100, 100}, {100, 100});
    ASSERT_TRUE(fractional);
    expectRect(*fractional, makeRect(0, 99, 1, 1));
}

TEST(CaptureGeometry, PixelRectGivesNoneWithoutAWholePixel)
{
    EXPECT_FALSE(cg::pixelRect(makeRect(2000, 2000, 10, 10), {1000, 800}, {2000, 1600}));
    EXPECT_FALSE(cg::pixelRect(makeRect(10, 10, 0, 20), {1000, 800}, {2000, 1600}));
    EXPECT_FALSE(cg::pixelRect(makeRect(10, 10, 20, 20), {0, 0}, {2000, 1600}));
    EXPECT_FALSE(cg::pixelRect(makeRect(10, 10, 20, 20), {1000, 0}, {2000, 1600}));
    // Touching the image's edge only.
    EXPECT_FALSE(cg::pixelRect(makeRect(1000, 0, 10, 10), {1000, 800}, {1000, 800}));
}

TEST(CaptureGeometry, LocalRectFromWindowList)
{
    expectRect(cg::localRect(makeRect(100, 50, 200, 100), makeRect(0, 0, 1440, 900), 900), makeRect(100, 750, 200, 100));
    // A second screen to the right of and above the primary one.
    expectRect(cg::localRect(makeRect(1500, -300, 100, 100), makeRect(1440, 200, 1920, 1080), 900),
               makeRect(60, 900, 100, 100));
}

TEST(CaptureGeometry, ArrowHead)
{
    const auto arrow = cg::arrow({0, 0}, {100, 0}, 2);
    expectPoint(arrow.shaftEnd, {92, 0});
    expectPoint(arrow.tip, {100, 0});
    expectPoint(arrow.left, {90, 5.5});
    expectPoint(arrow.right, {90, -5.5});

    const auto wide = cg::arrow({0, 0}, {0, 100}, 5); // head 20 along +y
    expectPoint(wide.shaftEnd, {0, 84});
    expectPoint(wide.left, {-11, 80});
    expectPoint(wide.right, {11, 80});

    const auto shortArrow = cg::arrow({0, 0}, {5, 0}, 2); // head 0.6 × 5 = 3
    expectPoint(shortArrow.shaftEnd, {5 - 2.4, 0});
    expectPoint(shortArrow.left, {2, 1.65});

    const auto dot = cg::arrow({7, 7}, {7, 7}, 2);
    EXPECT_TRUE(std::isfinite(dot.left.x) && std::isfinite(dot.left.y));
    expectPoint(dot.tip, {7, 7});
}

TEST(CaptureGeometry, FitNeverEnlarges)
{
    struct Row { Size size, box, expected; };
    const Row rows[] = {
        {{1500, 1000}, {240, 170}, {240, 160}},
        {{100, 50}, {240, 170}, {100, 50}},
        {{0, 50}, {240, 170}, {0, 0}},
        {{50, -1}, {240, 170}, {0, 0}},
        {{1000, 3000}, {240, 170}, {57, 170}}, // 56.67 rounds up
    };
    for (const auto& row : rows) {
        const Size fitted = cg::fit(row.size, row.box);
        EXPECT_EQ(fitted, row.expected) << row.size.width << "×" << row.size.height;
    }
}

TEST(CaptureGeometry, LoupeFlipsAwayFromEdges)
{
    const Rect bounds = makeRect(0, 0, 1000, 800);
    // Room to the right and below.
    expectRect(cg::loupeFrame({500, 400}, {120, 120}, bounds, 20), makeRect(520, 260, 120, 120));
    // Near the right edge: left of the pointer.
    expectRect(cg::loupeFrame({950, 400}, {120, 120}, bounds, 20), makeRect(810, 260, 120, 120));
    // Near the bottom edge (y up): above the pointer.
    expectRect(cg::loupeFrame({500, 50}, {120, 120}, bounds, 20), makeRect(520, 70, 120, 120));
    // Larger than the bounds: the upper limits win.
    expectRect(cg::loupeFrame({50, 50}, {300, 300}, makeRect(0, 0, 200, 200), 20), makeRect(-100, -100, 300, 300));
}

TEST(CaptureGeometry, SampleSquareStaysInsideTheImage)
{
    expectRect(cg::sampleRect({0.5, 0.5}, 4, {100, 100}), makeRect(0, 0, 9, 9));
    expectRect(cg::sampleRect({99.9, 99.9}, 4, {100, 100}), makeRect(91, 91, 9, 9));
    expectRect(cg::sampleRect({50.7, 20.2}, 4, {100, 100}), makeRect(46, 16, 9, 9));
    expectRect(cg::sampleRect({3, 3}, 4, {5, 5}), makeRect(0, 0, 9, 9));
}

TEST(CaptureGeometry, HexClampsEachComponent)
{
    EXPECT_EQ(cg::hex(255, 128, 0), "#FF8000");
    EXPECT_EQ(cg::hex(-5, 300, 16), "#00FF10");
    EXPECT_EQ(cg::hex(0, 0, 0), "#000000");
}

// The file-name tests run once in the process's own locale and once with the
// C library switched to German, as the application does at start.
class CaptureFileName : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (std::string(GetParam()) != "" && !std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << GetParam() << " is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_P(CaptureFileName, FixedPatternWhateverTheLocale)
{
    const double moment = 1797408287; // 2026-12-16 08:04:47 UTC
    EXPECT_EQ(cg::fileName(moment, "UTC", "png"), "Quillmere 2026-12-16 at 08.04.47.png");
    EXPECT_EQ(cg::fileName(moment, "Asia/Tokyo", "quillmere"), "Quillmere 2026-12-16 at 17.04.47.quillmere");
    EXPECT_EQ(cg::fileName(moment + 0.9, "America/Los_Angeles", "mov"), "Quillmere 2026-12-16 at 00.04.47.mov");
    // Afternoon hours are 24-hour, never "PM".
    EXPECT_EQ(cg::fileName(moment + 6 * 3600, "UTC", "png"), "Quillmere 2026-12-16 at 14.04.47.png");
}

TEST_P(CaptureFileName, FreeNameCountsUpFromTwo)
{
    const fs::path folder = "/captures";
    std::set<fs::path> taken;
    const auto exists = [&](const fs::path& path) { return taken.count(path) > 0; };

    const std::string name = "Quillmere 2026-12-16 at 08.04.47.png";
    EXPECT_EQ(cg::freeURL(name, folder, exists), folder / name);
    taken = {folder / name, folder / "Quillmere 2026-12-16 at 08.04.47 2.png"};
    EXPECT_EQ(cg::freeURL(name, folder, exists), folder / "Quillmere 2026-12-16 at 08.04.47 3.png");
    taken = {folder / "notes"};
    EXPECT_EQ(cg::freeURL("notes", folder, exists), folder / "notes 2");
    taken = {folder / "archive.tar.gz"};
    EXPECT_EQ(cg::freeURL("archive.tar.gz", folder, exists), folder / "archive.tar 2.gz");
}

INSTANTIATE_TEST_SUITE_P(Locales, CaptureFileName, ::testing::Values("", "de_DE.UTF-8"));

TEST(CaptureFreeFile, DefaultCheckSeesRealFilesAndDanglingLinks)
{
    testing::TempDir dir;
    std::ofstream(dir.path() / "a.png") << "x";
    fs::create_symlink(dir.path() / "missing", dir.path() / "a 2.png");
    EXPECT_EQ(cg::freeURL("a.png", dir.path()), dir.path() / "a 3.png");
}

TEST(CaptureFreeFile, CreatesTheFirstFreeNameWithItsMode)
{
    testing::TempDir dir;
    const std::string name = "Quillmere 2026-12-16 at 08.04.47.png";
    {
        auto first = cg::createFree(name, dir.path(), 0600);
        EXPECT_EQ(first.path(), dir.path() / name);
        EXPECT_TRUE(first.write("one"));
        EXPECT_TRUE(first.close());
    }
    auto second = cg::createFree(name, dir.path());
    EXPECT_EQ(second.path(), dir.path() / "Quillmere 2026-12-16 at 08.04.47 2.png");
    EXPECT_TRUE(second.write("two"));
    second.close();

    EXPECT_EQ(testing::readFile(dir.path() / name), "one");
    EXPECT_EQ(testing::readFile(second.path()), "two");
    struct stat info{};
    ASSERT_EQ(::stat((dir.path() / name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(CaptureFreeFile, NeverOpensAnExistingLink)
{
    testing::TempDir dir;
    const fs::path target = dir.path() / "elsewhere";
    fs::create_symlink(target, dir.path() / "shot.png");
    auto created = cg::createFree("shot.png", dir.path());
    EXPECT_EQ(created.path(), dir.path() / "shot 2.png");
    EXPECT_FALSE(fs::exists(target));
}

TEST(CaptureFreeFile, ConcurrentWritersGetDistinctNames)
{
    testing::TempDir dir;
    constexpr int writers = 8;
    std::vector<fs::path> paths(writers);
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i)
        threads.emplace_back([&, i] { paths[i] = cg::createFree("shot.png", dir.path()).path(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(std::set<fs::path>(paths.begin(), paths.end()).size(), static_cast<std::size_t>(writers));
}

TEST(CaptureFreeFile, MissingFolderIsAnError)
{
    testing::TempDir dir;
    EXPECT_THROW(cg::createFree("shot.png", dir.path() / "gone"), fs::filesystem_error);
}

} // namespace
} // namespace quillmere

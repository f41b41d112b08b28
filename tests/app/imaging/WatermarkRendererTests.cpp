#include "app/imaging/WatermarkLogos.h"
#include "app/imaging/WatermarkRenderer.h"
#include "core/capture/BackdropLayout.h"
#include "core/capture/WatermarkGeometry.h"
#include "tests/app/imaging/WatermarkTestSupport.h"

#include <QFontInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace quillmere {
namespace {

namespace R = WatermarkRenderer;
using testing::filled;

const WatermarkContext kContext{0, "UTC", std::string("Ada"), std::string("Safari"), std::nullopt};

Watermark plain(const std::string& text)
{
    Watermark mark;
    mark.text = text;
    mark.color = 0xFFFFFF;
    mark.opacity = 1;
    mark.effect = Watermark::Effect::none;
    return mark;
}

Watermark withLogo(QColor colour, double logoSize = 1)
{
    Watermark mark = plain("");
    mark.logo = *WatermarkLogos::store(filled(100, 50, colour));
    mark.logoSize = logoSize;
    return mark;
}

int brightness(QRgb pixel) { return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3; }

// The brightness-weighted centre and direction of what differs from the
// background inside a window of the picture.
struct Ink {
    double weight = 0;
    QPointF centre;
    double degrees = 0; // of the principal axis, y down
};

Ink inkIn(const QImage& picture, QRect window, QRgb background)
{
    window &= picture.rect();
    double sum = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = window.top(); y <= window.bottom(); ++y) {
        for (int x = window.left(); x <= window.right(); ++x) {
            const double w = std::abs(brightness(picture.pixel(x, y)) - brightness(background));
            sum += w;
            sx += w * x;
            sy += w * y;
            sxx += w * x * x;
            syy += w * y * y;
            sxy += w * x * y;
        }
    }
    Ink ink;
    ink.weight = sum;
    if (sum == 0)
        return ink;
    ink.centre = QPointF(sx / sum, sy / sum);
    const double cxx = sxx / sum - ink.centre.x() * ink.centre.x();
    const double cyy = syy / sum - ink.centre.y() * ink.centre.y();
    const double cxy = sxy / sum - ink.centre.x() * ink.centre.y();
    ink.degrees = 0.5 * std::atan2(2 * cxy, cxx - cyy) * 180 / M_PI;
    return ink;
}

TEST(WatermarkRenderer, LaysOutMarksAsTheirEdgeCasesSay)
{
    testing::freshLogoFolder();
    const double px = 20;

    // Nothing to draw: the very same picture.
    const QImage picture = filled(300, 200, Qt::darkGray);
    EXPECT_EQ(R::apply(plain(""), kContext, picture, std::nullopt, 1, {})->cacheKey(), picture.cacheKey());
    EXPECT_EQ(R::apply(plain("{app}"), {}, picture, std::nullopt, 1, {})->cacheKey(), picture.cacheKey())
        << "a text that resolves to nothing";
    EXPECT_FALSE(R::apply(plain("Hi"), kContext, QImage(), std::nullopt, 1, {})) << "no picture to draw on";

    // Two line breaks in a row make an empty middle line.
    const auto three = R::mark(plain("one\n\ntwo"), "one\n\ntwo", px);
    ASSERT_TRUE(three);
    ASSERT_EQ(three->lines.size(), 3u);
    EXPECT_TRUE(three->lines[1].isEmpty());
    EXPECT_DOUBLE_EQ(three->textSize.height(), 2 * three->lineHeight + three->ascent + three->descent);
    EXPECT_DOUBLE_EQ(three->lineHeight, std::ceil(1.18 * (three->ascent + three->descent)));
    EXPECT_EQ(three->alignment, 2) << "the default corner is at the bottom right";

    // A logo alone stands 1.6 times as tall as beside text.
    const Watermark logo = withLogo(Qt::red);
    const auto beside = R::mark(logo, "Hi", px);
    const auto alone = R::mark(logo, "", px);
    ASSERT_TRUE(beside && alone);
    const double line = beside->ascent + beside->descent;
    EXPECT_EQ(beside->logoSize.height(), std::lround(line));
    EXPECT_EQ(beside->logoSize.width(), std::lround(2 * line));
    EXPECT_EQ(alone->logoSize.height(), std::lround(1.6 * line));
    EXPECT_DOUBLE_EQ(beside->gap, std::round(0.45 * px));
    EXPECT_DOUBLE_EQ(beside->size().width(), beside->textSize.width() + beside->logoSize.width() + beside->gap);
    EXPECT_DOUBLE_EQ(alone->size().width(), alone->logoSize.width()) << "no gap without lines";

    // The logo size is held within 0.5…4.
    Watermark small = logo, half = logo, huge = logo, four = logo;
    small.logoSize = 0.2;
    half.logoSize = 0.5;
    huge.logoSize = 9;
    four.logoSize = 4;
    EXPECT_EQ(R::mark(small, "Hi", px)->logoSize, R::mark(half, "Hi", px)->logoSize);
    EXPECT_EQ(R::mark(huge, "Hi", px)->logoSize, R::mark(four, "Hi", px)->logoSize);

    // A missing logo file leaves the text alone.
    Watermark gone = plain("Hi");
    gone.logo = "logo-00000000-0000-0000-0000-000000000000.png";
    EXPECT_FALSE(R::mark(gone, "Hi", px)->logo);
    EXPECT_FALSE(R::mark(gone, "", px));

    // Outline colours and the least opacity.
    EXPECT_EQ(R::contrast(0xFFFFFF, 1), QColor(Qt::black));
    EXPECT_EQ(R::contrast(0x000000, 1), QColor(Qt::white));
    EXPECT_EQ(R::contrast(0x948D6E, 1), QColor(Qt::white)) << "luminance exactly 0.55";
    Watermark faint = plain("Hi");
    faint.opacity = 0;
    faint.effect = Watermark::Effect::outline;
    const auto attributes = R::textAttributes(faint, R::font("system", faint.weight, px));
    EXPECT_NEAR(attributes.color.alphaF(), 0.05, 0.002);
    EXPECT_NEAR(attributes.strokeColor.alphaF(), 0.7 * 0.05 + 0.08, 0.002);
    EXPECT_DOUBLE_EQ(attributes.strokeWidth, 0.045 * px);
    EXPECT_DOUBLE_EQ(attributes.kern, 0.01 * px);

    // Shadows at small sizes keep their least blur and offset.
    const R::Shadow at8 = R::shadow(plain("x"), 8);
    EXPECT_DOUBLE_EQ(at8.blur, 1.28);
    EXPECT_DOUBLE_EQ(at8.offset, 0.5);
    EXPECT_DOUBLE_EQ(R::shadow(plain("x"), 4).blur, 1);
    EXPECT_NEAR(R::shadow(plain("x"), 8).color.alphaF(), 0.55, 0.002);

    // A family that is not installed draws in the system font.
    const QFont unknown = R::font("Quillmere Imaginary Sans", Watermark::Weight::bold, px);
    EXPECT_EQ(QFontInfo(unknown).family(), QFontInfo(R::font("system", Watermark::Weight::bold, px)).family());
    for (const std::string& family : R::installedFamilies())
        EXPECT_NE(std::find(R::families.begin(), R::families.end(), family), R::families.end());
}

TEST(WatermarkRenderer, ShrinksOnlyAMarkThatTakesMoreThanNineTenths)
{
    const Watermark mark = plain("A rather long watermark line");
    const auto natural = R::mark(mark, mark.text, 30);
    ASSERT_TRUE(natural);
    const double width = natural->size().width();

    // A fit of 0.9995 leaves the mark as it is.
    const auto kept = R::fittedMark(mark, mark.text, 30, QSizeF(0.9995 * width / 0.9, 1000));
    EXPECT_DOUBLE_EQ(kept->fontPixels, 30);
    const auto shrunk = R::fittedMark(mark, mark.text, 30, QSizeF(width / 2, 1000));
    EXPECT_NEAR(shrunk->fontPixels, 30 * 0.45, 0.01);
    EXPECT_NEAR(shrunk->size().width(), 0.9 * width / 2, 1.5) << "widths follow the size";

    // Drawn: the ink stays inside the picture.
    Watermark wide = plain(mark.text);
    wide.size = 8;
    const QImage drawn = *R::apply(wide, kContext, filled(300, 300, Qt::black), std::nullopt, 1, {});
    const Ink ink = inkIn(drawn, drawn.rect(), qRgb(0, 0, 0));
    EXPECT_GT(ink.weight, 0);
    EXPECT_EQ(brightness(drawn.pixel(0, static_cast<int>(ink.centre.y()))), 0) << "nothing reaches the left edge";
}

TEST(WatermarkRenderer, PlacesTiledMarksOnTheLatticeAndCutsThemAtTheEdges)
{
    Watermark mark = plain("HH");
    mark.style = Watermark::Style::tiled;
    mark.angle = 0;
    mark.size = 4;
    const QSize size(1200, 800);
    const QImage drawn = *R::apply(mark, kContext, filled(size.width(), size.height(), Qt::black), std::nullopt, 1, {});

    const auto fitted = R::fittedMark(mark, "HH", WatermarkGeometry::fontPixels(mark, {1200, 800}, 1), QSizeF(size));
    const QSizeF block = fitted->size();
    const auto centres = WatermarkGeometry::tileCenters(mark, {block.width(), block.height()}, {1200, 800}, {});
    ASSERT_GT(centres.size(), 10u);

    double minDx = 1e9, maxDx = -1e9, minDy = 1e9, maxDy = -1e9;
    int inside = 0, cut = 0;
    const QRect bounds(QPoint(0, 0), size);
    for (const Point& c : centres) {
        const QRect window = QRectF(c.x - block.width() / 2 - 4, c.y - block.height() / 2 - 4, block.width() + 8,
                                    block.height() + 8)
                                 .toAlignedRect();
        const Ink ink = inkIn(drawn, window, qRgb(0, 0, 0));
        if (bounds.contains(window)) {
            ASSERT_GT(ink.weight, 0);
            minDx = std::min(minDx, ink.centre.x() - c.x);
            maxDx = std::max(maxDx, ink.centre.x() - c.x);
            minDy = std::min(minDy, ink.centre.y() - c.y);
            maxDy = std::max(maxDy, ink.centre.y() - c.y);
            ++inside;
        } else if (bounds.contains(QPoint(int(c.x), int(c.y)))) {
            EXPECT_GT(ink.weight, 0) << "a mark over the edge shows its inner part";
            ++cut;
        }
    }
    // Ink reaches the picture's edges: marks there are cut, not dropped.
    EXPECT_GT(inkIn(drawn, QRect(0, 0, size.width(), 1), qRgb(0, 0, 0)).weight, 0);
    EXPECT_GT(inkIn(drawn, QRect(size.width() - 1, 0, 1, size.height()), qRgb(0, 0, 0)).weight, 0);
    EXPECT_GT(inside, 5);
    EXPECT_GT(cut, 0);
    EXPECT_LE(maxDx - minDx, 1.0);
    EXPECT_LE(maxDy - minDy, 1.0);
    EXPECT_LT(std::abs(minDx), 2.0) << "a centred line: its ink centre is the block's";
}

TEST(WatermarkRenderer, TurnsAPatternAtMinusThirtyDegreesToRiseToTheRight)
{
    Watermark mark = plain("HHHHHHHHHHHH");
    mark.style = Watermark::Style::tiled;
    mark.angle = -30;
    mark.size = 3;
    mark.spacing = 1;
    const QImage drawn = *R::apply(mark, kContext, filled(1600, 1600, Qt::black), std::nullopt, 1, {});
    const auto fitted = R::fittedMark(mark, mark.text, WatermarkGeometry::fontPixels(mark, {1600, 1600}, 1),
                                      QSizeF(1600, 1600));
    const QSizeF block = fitted->size();
    const auto centres = WatermarkGeometry::tileCenters(mark, {block.width(), block.height()}, {1600, 1600}, {});
    const auto middle = std::min_element(centres.begin(), centres.end(), [](const Point& a, const Point& b) {
        return std::hypot(a.x - 800, a.y - 800) < std::hypot(b.x - 800, b.y - 800);
    });
    // A box around the middle mark that no neighbour reaches.
    const double half = block.width() * 0.45;
    const Ink ink = inkIn(drawn, QRectF(middle->x - half, middle->y - half * 0.6, 2 * half, 1.2 * half).toAlignedRect(),
                          qRgb(0, 0, 0));
    EXPECT_NEAR(ink.degrees, -30, 2);
}

TEST(WatermarkRenderer, OutlinesInTheContrastColourAndDropsANeutralShadowBelow)
{
    const QRgb grey = qRgb(128, 128, 128);
    const auto extremes = [&](const QImage& picture) {
        int darkest = 255, lightest = 0;
        bool neutral = true;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                darkest = std::min(darkest, qRed(p));
                lightest = std::max(lightest, qRed(p));
                neutral = neutral && std::abs(qRed(p) - qGreen(p)) <= 1 && std::abs(qRed(p) - qBlue(p)) <= 1;
            }
        }
        return std::tuple(darkest, lightest, neutral);
    };
    Watermark white = plain("HH");
    white.size = 8;
    white.position = Watermark::Position::center;
    white.effect = Watermark::Effect::outline;
    Watermark black = white;
    black.color = 0x000000;

    const auto [whiteDark, whiteLight, whiteNeutral] =
        extremes(*R::apply(white, kContext, filled(400, 300, QColor(grey)), std::nullopt, 1, {}));
    EXPECT_GE(whiteLight, 250);
    EXPECT_LE(whiteDark, 40) << "a black outline round white words";
    EXPECT_TRUE(whiteNeutral);
    const auto [blackDark, blackLight, blackNeutral] =
        extremes(*R::apply(black, kContext, filled(400, 300, QColor(grey)), std::nullopt, 1, {}));
    EXPECT_LE(blackDark, 5);
    EXPECT_GE(blackLight, 215) << "a white outline round black words";
    EXPECT_TRUE(blackNeutral);

    Watermark shaded = white;
    shaded.effect = Watermark::Effect::shadow;
    const QImage drawn = *R::apply(shaded, kContext, filled(400, 300, QColor(grey)), std::nullopt, 1, {});
    const auto [shadeDark, shadeLight, shadeNeutral] = extremes(drawn);
    EXPECT_LT(shadeDark, 110);
    EXPECT_TRUE(shadeNeutral);
    // Where the picture got darker lies below where it got lighter.
    double darkY = 0, darkSum = 0, lightY = 0, lightSum = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const int delta = qRed(drawn.pixel(x, y)) - 128;
            (delta < 0 ? darkY : lightY) += std::abs(delta) * y;
            (delta < 0 ? darkSum : lightSum) += std::abs(delta);
        }
    }
    EXPECT_GT(darkY / darkSum, lightY / lightSum + 0.5);
}

TEST(WatermarkRenderer, AppliesFromSeveralThreadsWhileLogosAreStored)
{
    testing::freshLogoFolder();
    Watermark mark = withLogo(Qt::red);
    mark.text = "{user}";
    mark.size = 6;
    mark.effect = Watermark::Effect::shadow;
    Watermark pattern = mark;
    pattern.style = Watermark::Style::tiled;
    const QImage picture = filled(320, 240, Qt::white);

    std::atomic<int> failures = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                const auto drawn = R::apply(t % 2 ? pattern : mark, kContext, picture, std::nullopt, 2, {});
                const Ink red = drawn ? inkIn(*drawn, drawn->rect(), qRgb(255, 255, 255)) : Ink{};
                if (!drawn || red.weight == 0)
                    ++failures;
            }
        });
    }
    for (int i = 0; i < 25; ++i) {
        WatermarkLogos::store(filled(64, 64, Qt::green));
        WatermarkLogos::removeUnused({*mark.logo});
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(failures, 0);
}

TEST(WatermarkRenderer, ComposesWithoutABackgroundThatShowsNothing)
{
    const QImage picture = filled(200, 120, Qt::black);
    Watermark corner = plain("{size}");
    corner.size = 6;

    Backdrop invisible;
    invisible.shadow = 0.6;
    const auto framed = R::compose(picture, invisible, corner, kContext, 2, std::nullopt, {}, std::nullopt, std::nullopt);
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->size(), picture.size());
    EXPECT_EQ(*framed, *R::apply(corner, kContext, picture, std::nullopt, 2, {}));

    EXPECT_EQ(R::compose(picture, std::nullopt, std::nullopt, kContext, 2, std::nullopt, {}, std::nullopt, std::nullopt)
                  ->cacheKey(),
              picture.cacheKey());
}

TEST(WatermarkRenderer, ComposesOnAVisibleBackgroundWithTheMarkOnTheCanvas)
{
    const QImage picture = filled(200, 120, Qt::black);
    const Backdrop backdrop = Backdrop::standard;
    const BackdropLayout layout = BackdropLayout::of(backdrop, Size{200, 120}, 2);

    const auto canvas = R::compose(picture, backdrop, std::nullopt, kContext, 2, std::nullopt, {}, std::nullopt, std::nullopt);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->size(), QSize(int(std::lround(layout.canvas.width)), int(std::lround(layout.canvas.height))));
    const QPoint middle(int(layout.image.origin.x + 100), int(layout.image.origin.y + 60));
    EXPECT_EQ(canvas->pixelColor(middle).rgb(), qRgb(0, 0, 0));
    EXPECT_NE(canvas->pixelColor(2, 2).rgb(), qRgb(0, 0, 0));

    // A mark placed on the background lands on the canvas, not over the picture.
    Watermark corner = plain("Quillmere");
    corner.size = 6;
    const auto marked = R::compose(picture, backdrop, corner, kContext, 2, std::nullopt, {}, std::nullopt, std::nullopt);
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->size(), canvas->size());
    EXPECT_NE(*marked, *canvas);
}

} // namespace
} // namespace quillmere

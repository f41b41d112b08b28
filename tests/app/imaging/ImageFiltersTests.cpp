#include "app/imaging/ImageFilters.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace quillmere {
namespace {

// Black on the left half, white on the right.
QImage stepEdge(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter(&image).fillRect(width / 2, 0, width - width / 2, height, Qt::white);
    return image;
}

// Where the red channel along the middle row first reaches `level` (0…1),
// interpolated between pixel centres.
double crossing(const QImage& image, double level)
{
    const int y = image.height() / 2;
    double previous = qRed(image.pixel(0, y)) / 255.0;
    for (int x = 1; x < image.width(); ++x) {
        const double value = qRed(image.pixel(x, y)) / 255.0;
        if (value >= level && previous < level)
            return x - 1 + (level - previous) / (value - previous) + 0.5;
        previous = value;
    }
    return NAN;
}

TEST(ImageFilters, AStepEdgeBlursIntoTheGaussiansProfileWithoutDarkeningTheBorder)
{
    // Φ(±1) = 0.841 / 0.159: the two crossings lie 2σ apart, centred on the edge.
    for (const double sigma : {2.0, 5.0, 8.0, 20.0, 28.0}) {
        SCOPED_TRACE(sigma);
        const QImage blurred = ImageFilters::blurred(stepEdge(600, 90), sigma);
        ASSERT_EQ(blurred.size(), QSize(600, 90));
        EXPECT_EQ(blurred.format(), QImage::Format_ARGB32_Premultiplied);
        const double low = crossing(blurred, 0.1587), high = crossing(blurred, 0.8413);
        EXPECT_NEAR((high - low) / 2, sigma, sigma * 0.06 + 0.3);
        EXPECT_NEAR((high + low) / 2, 300, 0.6 + sigma * 0.03);
        // Edges repeat outward: the corners keep their own colour and full alpha.
        EXPECT_EQ(blurred.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(blurred.pixel(599, 89), qRgb(255, 255, 255));
        EXPECT_EQ(qAlpha(blurred.pixel(300, 0)), 255);
    }
}

TEST(ImageFilters, AShadowKeepsItsShapesMassSpreadOverTheReachInTheColour)
{
    QImage square(20, 20, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::white);
    for (const double blur : {0.0, 3.0, 10.0, 40.0}) {
        SCOPED_TRACE(blur);
        const QColor color(255, 0, 0, 128);
        const auto shadow = ImageFilters::shadow(square, blur, color);
        const int reach = ImageFilters::shadowReach(blur);
        EXPECT_EQ(shadow.origin, QPoint(-reach, -reach));
        ASSERT_EQ(shadow.image.size(), QSize(20 + 2 * reach, 20 + 2 * reach));
        double mass = 0;
        for (int y = 0; y < shadow.image.height(); ++y) {
            for (int x = 0; x < shadow.image.width(); ++x) {
                const QRgb p = shadow.image.pixel(x, y);
                mass += qAlpha(p);
                EXPECT_EQ(qGreen(p), 0);
                EXPECT_LE(qRed(p), qAlpha(p));
            }
        }
        // Eight-bit steps in the faint tails add a few per cent at most.
        EXPECT_NEAR(mass, 400 * 128.0, 400 * 128.0 * 0.06);
        if (blur > 0) {
            // The outermost ring of the reach is (nearly) clear.
            EXPECT_LE(qAlpha(shadow.image.pixel(0, shadow.image.height() / 2)), 2);
        }
    }
}

TEST(ImageFilters, SaturationMovesColoursAwayFromTheirLuma)
{
    struct Case {
        QRgb in;
        double amount;
        QRgb out;
    };
    const Case cases[] = {
        {qRgb(200, 100, 50), 1.15, qRgb(212, 97, 40)},
        {qRgb(200, 100, 50), 1.0, qRgb(200, 100, 50)},
        {qRgb(200, 100, 50), 0.0, qRgb(118, 118, 118)},
        {qRgb(90, 90, 90), 1.15, qRgb(90, 90, 90)},
        {qRgb(255, 0, 0), 1.15, qRgb(255, 0, 0)}, // clamped to the channel range
        {qPremultiply(qRgba(255, 0, 0, 128)), 1.15, qPremultiply(qRgba(255, 0, 0, 128))},
    };
    for (const Case& c : cases) {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setPixel(0, 0, c.in);
        const QRgb got = ImageFilters::saturated(image, c.amount).pixel(0, 0);
        SCOPED_TRACE(::testing::Message() << std::hex << c.in << " × " << c.amount);
        EXPECT_NEAR(qRed(got), qRed(c.out), 1);
        EXPECT_NEAR(qGreen(got), qGreen(c.out), 1);
        EXPECT_NEAR(qBlue(got), qBlue(c.out), 1);
        EXPECT_EQ(qAlpha(got), qAlpha(c.out));
    }
}

TEST(ImageFilters, NullAndTinyPicturesPassThrough)
{
    EXPECT_TRUE(ImageFilters::blurred(QImage(), 10).isNull());
    EXPECT_TRUE(ImageFilters::shadow(QImage(), 10, Qt::black).image.isNull());
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(qRgb(10, 20, 30));
    EXPECT_EQ(ImageFilters::blurred(one, 30).pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(ImageFilters::blurred(one, 0).pixel(0, 0), qRgb(10, 20, 30));
}

} // namespace
} // namespace quillmere

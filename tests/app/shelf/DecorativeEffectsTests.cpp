#include "app/kit/CachedDrawing.h"
#include "app/kit/DecorativeEffects.h"
#include "app/kit/ShelfPanel.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace quillmere {
namespace {

std::vector<QPointF> corners(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto element = path.elementAt(i);
        // Curve control points lie between the ends; keep the ends only.
        if (element.type == QPainterPath::CurveToDataElement && i + 1 < path.elementCount()
            && path.elementAt(i + 1).type == QPainterPath::CurveToDataElement)
            continue;
        if (element.type == QPainterPath::CurveToElement)
            continue;
        points.emplace_back(element.x, element.y);
    }
    return points;
}

TEST(RibbonPath, HangsFromTheTopWithFlaredShoulders)
{
    const auto path = effects::ribbonPath(QRectF(0, 0, 400, 100), 200, 32, 10, 8);
    const std::vector<QPointF> expected{{92, 0}, {308, 0}, {300, 8}, {300, 22}, {290, 32}, {110, 32}, {100, 22},
        {100, 8}, {92, 0}};
    auto got = corners(path);
    // closeSubpath may repeat the start.
    while (got.size() > expected.size())
        got.pop_back();
    EXPECT_EQ(got, expected);

    const QRectF clamped = effects::ribbonPath(QRectF(0, 0, 400, 100), 200, 10, 50, 50).boundingRect();
    EXPECT_DOUBLE_EQ(clamped.left(), 95) << "the shoulder is at most half the height";
    const QRectF thin = effects::ribbonPath(QRectF(0, 0, 400, 100), 0, 0, 0, 0).boundingRect();
    EXPECT_DOUBLE_EQ(thin.width(), 1);
    EXPECT_DOUBLE_EQ(thin.height(), 1);
}

TEST(GlassGrain, TheSameSpecksEveryTimeWithDensityBySize)
{
    EXPECT_EQ(effects::grainSpecks(QSizeF(260, 1)).size(), 1u);
    EXPECT_TRUE(effects::grainSpecks(QSizeF(100, 2)).empty());
    const auto first = effects::grainSpecks(QSizeF(300, 200));
    EXPECT_EQ(first.size(), 230u);
    EXPECT_EQ(first, effects::grainSpecks(QSizeF(300, 200)));
    for (const QPointF& speck : first)
        EXPECT_TRUE(QRectF(0, 0, 300, 200).contains(speck));
}

TEST(SparkBurst, SpreadsFadesAndEnds)
{
    const QSizeF size(150, 110);
    const auto start = effects::sparkFrame(size, 20, 1, 0);
    ASSERT_TRUE(start);
    EXPECT_DOUBLE_EQ(start->ringRadius, 20);
    EXPECT_DOUBLE_EQ(start->opacity, 1);
    EXPECT_EQ(start->particles[0].centre, QPointF(75, 55));
    EXPECT_TRUE(start->particles[0].white);
    EXPECT_FALSE(start->particles[1].white);
    EXPECT_TRUE(start->particles[3].white);
    const auto half = effects::sparkFrame(size, 20, 1, 0.5);
    EXPECT_DOUBLE_EQ(half->ringRadius, 125);
    EXPECT_DOUBLE_EQ(half->opacity, 0.5);
    EXPECT_FALSE(effects::sparkFrame(size, 20, 1, 1));
    EXPECT_TRUE(effects::sparkFrame(size, 0, 1, 0.2)->particles.empty());
}

TEST(EdgeLightAndSweep, TurnAndRunOncePerTrigger)
{
    EXPECT_NEAR(effects::edgeLightAngle(360.0 / 110), 0, 1e-9);
    EXPECT_DOUBLE_EQ(effects::edgeLightAngle(1), 110);

    effects::LightSweep sweep;
    EXPECT_EQ(sweep.offset(0), effects::LightSweep::startOffset);
    sweep.show(3, 10);
    EXPECT_TRUE(sweep.running(10.5));
    EXPECT_DOUBLE_EQ(sweep.offset(10.75), effects::LightSweep::endOffset);
    sweep.show(3, 20);
    EXPECT_FALSE(sweep.running(20.1)) << "the same trigger does not run again";
    sweep.show(4, 20);
    EXPECT_DOUBLE_EQ(sweep.offset(20), effects::LightSweep::startOffset);
}

TEST(DecorativeEffects, PaintOnARibbon)
{
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipPath(effects::ribbonPath(QRectF(0, 0, 400, 200), 360, 180, 30, 14));
    painter.fillRect(image.rect(), Qt::black);
    effects::paintAurora(painter, QSizeF(400, 200), QColor::fromHsvF(0.62f, 0.6f, 1), 1000);
    effects::paintGrain(painter, QSizeF(400, 200));
    effects::paintEdgeLight(painter, QRectF(40, 20, 116, 132), Qt::cyan, 18, 3);
    effects::paintLightSweep(painter, QSizeF(116, 132), 0.2);
    effects::paintSparkBurst(painter, QSizeF(400, 200), Qt::magenta, 20, 0.45, 0.1);
    painter.end();
    EXPECT_EQ(qAlpha(image.pixel(2, 190)), 0) << "outside the ribbon";
    EXPECT_EQ(qAlpha(image.pixel(200, 100)), 255);
    EXPECT_GT(qBlue(image.pixel(200, 150)) + qRed(image.pixel(200, 150)), 0) << "the aurora lights the black";
}

// A view set into its window that draws the edge light of a card turned as
// the shelf turns it, either kept (`EdgeLight`) or drawn afresh.
class LitCard final : public QWidget {
public:
    LitCard(bool kept, QTransform turn, QWidget* parent) : QWidget(parent), kept_(kept), turn_(turn) {}
    double t = 3;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(turn_, true);
        const QRectF card(20, 16, 116, 132);
        if (kept_)
            light_.paint(painter, card, Qt::cyan, 18, t);
        else
            effects::paintEdgeLight(painter, card, Qt::cyan, 18, t);
    }

private:
    bool kept_;
    QTransform turn_;
    effects::EdgeLight light_;
};

QImage rendered(QWidget& window, double ratio)
{
    QImage image((window.size() * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    window.render(&image);
    return image;
}

// Pixels whose channels differ by more than a rounding's worth.
int differing(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                std::abs(qBlue(p) - qBlue(q)) > 24 || std::abs(qAlpha(p) - qAlpha(q)) > 24)
                ++count;
        }
    return count;
}

int lit(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(EdgeLight, KeptLightLiesWhereTheDrawnOneDoesWhereverTheViewSits)
{
    struct Case {
        const char* name;
        QTransform turn;
        double ratio;
    };
    QTransform perspective(std::cos(0.3), 0, -std::sin(0.3) / 900, 0, 1, 0, 0, 0, 1);
    const Case cases[] = {{"plain", QTransform(), 1},
                          {"lifted", QTransform::fromTranslate(78, 82).scale(1.07, 1.07).translate(-78, -82), 1},
                          {"turned away", perspective, 1},
                          {"on a Retina screen", QTransform(), 2}};
    for (const Case& c : cases) {
        QWidget window;
        window.resize(260, 220);
        LitCard drawn(false, c.turn, &window), kept(true, c.turn, &window);
        drawn.setGeometry(37, 23, 200, 190);
        kept.setGeometry(37, 23, 200, 190);
        kept.hide();
        const QImage expected = rendered(window, c.ratio);
        drawn.hide();
        kept.show();
        const QImage actual = rendered(window, c.ratio);
        ASSERT_GT(lit(expected), 500) << c.name;
        EXPECT_LT(differing(expected, actual), lit(expected) / 50) << c.name;

        // The light turns with time; the kept glow under it does not hold it back.
        kept.t = 4;
        EXPECT_GT(differing(actual, rendered(window, c.ratio)), 50) << c.name;
        // Drawn again over the pictures it keeps, it still lies where it did.
        kept.t = 3;
        EXPECT_LT(differing(expected, rendered(window, c.ratio)), lit(expected) / 50) << c.name;
    }
}

TEST(CachedDrawing, DrawsAgainOnlyForANewLookSizeOrRatio)
{
    CachedDrawing cache;
    int draws = 0;
    const auto draw = [&draws](QPainter& painter) {
        ++draws;
        painter.fillRect(QRectF(2, 2, 6, 6), Qt::red);
    };
    const auto paint = [&](const QString& look, QSizeF size, double ratio) {
        QImage target(QSize(20, 20) * ratio, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(ratio);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        cache.paint(painter, size, look, draw);
        return target;
    };
    const QImage first = paint("a", {10, 10}, 1);
    EXPECT_EQ(qRed(first.pixel(4, 4)), 255);
    EXPECT_EQ(qAlpha(first.pixel(12, 12)), 0);
    EXPECT_EQ(paint("a", {10, 10}, 1), first);
    EXPECT_EQ(draws, 1);
    paint("b", {10, 10}, 1);
    paint("b", {12, 10}, 1);
    const QImage sharp = paint("b", {12, 10}, 2);
    EXPECT_EQ(draws, 4);
    EXPECT_EQ(qRed(sharp.pixel(15, 15)), 255) << "drawn at the device's pixels";
}

TEST(ShelfPanel, FloatsAtTheStatusLevelWithoutBackgroundOrShadow)
{
    ShelfPanel panel;
    EXPECT_EQ(panel.level(), FloatingPanel::statusLevel);
    EXPECT_FALSE(panel.hasShadow());
    EXPECT_TRUE(panel.canBecomeKey());
    EXPECT_FALSE(panel.canBecomeMain());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(panel.hasMouseTracking());
}

} // namespace
} // namespace quillmere

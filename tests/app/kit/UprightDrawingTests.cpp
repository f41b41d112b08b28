#include "app/kit/UprightDrawing.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace quillmere {
namespace {

// A card-like picture: a transparent margin round a rounded, striped,
// half-transparent-edged face, so misplaced or mis-scaled columns show.
QImage cardPicture(double ratio)
{
    QImage image((QSizeF(120, 90) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawRoundedRect(QRectF(14, 18, 92, 66), 12, 12);
    QLinearGradient ground(0, 10, 0, 80);
    ground.setColorAt(0, QColor(40, 160, 230));
    ground.setColorAt(1, QColor(230, 60, 120));
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(10, 10, 100, 70), 12, 12);
    for (int x = 16; x < 104; x += 9)
        painter.fillRect(QRectF(x, 22, 3, 46), QColor(255, 255, 255, 200));
    return image;
}

QTransform turn(double degrees, double anchorX, double centreY, double distance)
{
    const double radians = degrees * std::numbers::pi / 180;
    const QTransform t(std::cos(radians), 0, -std::sin(radians) / distance, 0, 1, 0, 0, 0, 1);
    return QTransform::fromTranslate(-anchorX, -centreY) * t * QTransform::fromTranslate(anchorX, centreY);
}

QImage background(double ratio)
{
    QImage image((QSizeF(300, 160) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(20, 22, 30));
    QPainter painter(&image);
    painter.fillRect(QRectF(0, 0, 150, 160), QColor(90, 30, 120, 160));
    return image;
}

struct Difference {
    int largest = 0;
    double mean = 0;
};

Difference compare(const QImage& a, const QImage& b)
{
    Difference out;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                    std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
            out.largest = std::max(out.largest, d);
            sum += d;
        }
    }
    out.mean = sum / (double(a.width()) * a.height());
    return out;
}

struct DrawCase {
    const char* what;
    QTransform transform;
    double opacity;
    double ratio;
};

TEST(UprightDrawing, MatchesThePaintersSmoothDrawingThroughMovesScalesAndTurns)
{
    const QRectF place(90.3, 30.6, 120, 90);
    const QPointF centre = place.center();
    const auto about = [](QPointF point, double scale) {
        return QTransform::fromTranslate(-point.x(), -point.y()) * QTransform::fromScale(scale, scale)
               * QTransform::fromTranslate(point.x(), point.y());
    };
    const DrawCase cases[] = {
        // (A move alone the painter puts down on whole pixels.)
        {"moved by a fraction and grown", about(centre, 1.03) * QTransform::fromTranslate(0.37, -0.25), 1, 2},
        {"grown about its centre", about(centre, 1.07), 1, 2},
        {"shrunk and dimmed", about(centre, 0.82), 0.7, 2},
        {"turned away to the right", turn(-20, place.left() + 10, centre.y(), 2.2 * 100) * about(centre, 0.9), 0.8, 2},
        {"turned away to the left", turn(24, place.right() - 10, centre.y(), 2.2 * 100), 1, 2},
        {"turned at ratio 1", turn(-24, place.left() + 10, centre.y(), 2.2 * 100), 1, 1},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = cardPicture(c.ratio);
        QImage painted = background(c.ratio);
        {
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setTransform(c.transform);
            painter.setOpacity(c.opacity);
            painter.drawImage(place, picture);
        }
        QImage drawn = background(c.ratio);
        ASSERT_TRUE(effects::drawUpright(drawn, place, picture, c.transform, c.opacity));
        const Difference d = compare(painted, drawn);
        EXPECT_LE(d.largest, 4);
        EXPECT_LT(d.mean, 0.2);
        // The picture did land: the untouched background differs a lot.
        EXPECT_GT(compare(background(c.ratio), drawn).mean, 5);
    }
}

TEST(UprightDrawing, LeavesTiltsInThePlaneToThePainter)
{
    const QImage picture = cardPicture(2);
    const QRectF place(90, 30, 120, 90);
    for (const QTransform& tilt : {QTransform().rotate(8), QTransform().shear(0.1, 0),
                                   QTransform().rotate(15, Qt::XAxis)}) {
        QImage drawn = background(2);
        EXPECT_FALSE(effects::drawUpright(drawn, place, picture, tilt, 1));
        EXPECT_EQ(drawn, background(2));
    }
    EXPECT_TRUE(effects::keepsVerticalsUpright(turn(-24, 100, 50, 400) * QTransform::fromScale(0.9, 0.9)));
}

} // namespace
} // namespace quillmere

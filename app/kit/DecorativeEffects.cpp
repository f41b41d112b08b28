#include "app/kit/DecorativeEffects.h"

#include <QConicalGradient>
#include <QDateTime>
#include <QGraphicsBlurEffect>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace quillmere::effects {

namespace {

constexpr double pi = std::numbers::pi;

// A cheap blur: shrink and grow again with smooth scaling.
QImage blurred(const QImage& image, double radius)
{
    const double factor = std::max(1.0, radius / 3);
    const QSize small(std::max(1, static_cast<int>(image.width() / factor)), std::max(1, static_cast<int>(image.height() / factor)));
    return image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QPainterPath ribbonPath(const QRectF& rect, double width, double height, double radius, double shoulder)
{
    const double w = width > 1 ? width / 2 : 0.5;
    const double h = std::max(height, 1.0);
    const double middle = rect.center().x();
    const double left = middle - w, right = middle + w, top = rect.top(), bottom = top + h;
    const double r = std::min({w, h / 2, radius});
    const double s = std::min(h / 2, shoulder);
    QPainterPath path;
    path.moveTo(left - s, top);
    path.lineTo(right + s, top);
    path.quadTo(right, top, right, top + s);
    path.lineTo(right, bottom - r);
    path.quadTo(right, bottom, right - r, bottom);
    path.lineTo(left + r, bottom);
    path.quadTo(left, bottom, left, bottom - r);
    path.lineTo(left, top + s);
    path.quadTo(left, top, left - s, top);
    path.closeSubpath();
    return path;
}

void paintShadow(QPainter& painter, const QPainterPath& shape, const QColor& colour, double radius, QPointF offset)
{
    if (colour.alpha() == 0 || shape.isEmpty())
        return;
    const QRectF area = shape.boundingRect().adjusted(-2 * radius, -2 * radius, 2 * radius, 2 * radius).translated(offset);
    // Drawn small and scaled up smoothly: the blur costs a few pixels only.
    const double scale = radius > 1 ? 2 / radius : 1;
    const QSize small(std::max(1, static_cast<int>(std::ceil(area.width() * scale))),
        std::max(1, static_cast<int>(std::ceil(area.height() * scale))));
    QImage image(small, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter shadow(&image);
        shadow.setRenderHint(QPainter::Antialiasing);
        shadow.scale(scale, scale);
        shadow.translate(-area.topLeft() + offset);
        shadow.fillPath(shape, colour);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, blurred(image, 3));
    painter.restore();
}

double referenceSeconds()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return static_cast<double>(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000;
}

void paintAurora(QPainter& painter, const QSizeF& size, const QColor& tint, double t)
{
    if (size.isEmpty())
        return;
    struct Blob {
        double x, y, r, v;
        QColor colour;
    };
    QColor faded = tint;
    faded.setAlphaF(static_cast<float>(tint.alphaF() * 0.75));
    const Blob blobs[] = {{0.18, 0.75, 0.55, 0.11, tint}, {0.55, 0.95, 0.65, 0.07, faded},
        {0.86, 0.70, 0.50, 0.13, QColor::fromHsvF(0.62f, 0.7f, 0.9f)},
        {0.40, 0.25, 0.40, 0.09, QColor::fromHsvF(0.83f, 0.55f, 0.85f)}};
    const double W = size.width(), H = size.height();
    QImage canvas(QSize(static_cast<int>(std::ceil(W)), static_cast<int>(std::ceil(H))), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter blobsPainter(&canvas);
        blobsPainter.setRenderHint(QPainter::Antialiasing);
        blobsPainter.setPen(Qt::NoPen);
        blobsPainter.setOpacity(0.42);
        for (int i = 0; i < 4; ++i) {
            const Blob& blob = blobs[i];
            const double phase = 1.7 * i + blob.v * t;
            const double cx = W * (blob.x + 0.08 * std::sin(phase));
            const double cy = H * (blob.y + 0.12 * std::cos(1.3 * phase));
            const double rho = blob.r * H * (1 + 0.12 * std::sin(0.7 * phase));
            blobsPainter.setBrush(blob.colour);
            blobsPainter.drawEllipse(QRectF(cx - 1.6 * rho, cy - rho, 3.2 * rho, 2 * rho));
        }
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.drawImage(QRectF(QPointF(0, 0), size), blurred(canvas, 46));
    painter.restore();
}

std::vector<QPointF> grainSpecks(const QSizeF& size)
{
    const auto count = static_cast<long long>(std::floor(size.width() * size.height() / 260));
    std::vector<QPointF> specks;
    if (count <= 0)
        return specks;
    std::uint64_t state = 0x6A3DAD3D18167A3CULL;
    const auto draw = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 33) / 2147483647.0;
    };
    specks.reserve(static_cast<std::size_t>(count));
    for (long long i = 0; i < count; ++i) {
        const double x = draw() * size.width();
        const double y = draw() * size.height();
        specks.emplace_back(x, y);
    }
    return specks;
}

void paintGrain(QPainter& painter, const QSizeF& size)
{
    painter.save();
    painter.setOpacity(0.05);
    for (const QPointF& speck : grainSpecks(size))
        painter.fillRect(QRectF(speck, QSizeF(1, 1)), Qt::white);
    painter.restore();
}

std::optional<SparkFrame> sparkFrame(const QSizeF& size, int count, double duration, double elapsed)
{
    if (elapsed >= duration || duration <= 0)
        return std::nullopt;
    const double p = std::max(0.0, elapsed) / duration;
    const double fade = 1 - p;
    const double spread = 1 - std::pow(1 - p, 3);
    const double fall = 60 * p * p;
    const QPointF centre(size.width() / 2, size.height() / 2);
    SparkFrame frame;
    frame.opacity = fade;
    for (int i = 0; i < std::max(0, count); ++i) {
        const double g = 12.9898 * i;
        const double a = 2 * pi * i / count + 0.4 * std::sin(g);
        const double distance = (std::abs(std::sin(1.7 * g)) * 90 + 70) * spread;
        frame.particles.push_back({{centre.x() + std::cos(a) * distance, centre.y() + std::sin(a) * distance + fall},
            (std::abs(std::cos(g)) * 2.5 + 2) * fade, i % 3 == 0});
    }
    frame.ringRadius = spread * 120 + 20;
    frame.ringWidth = fade * 2 + 0.5;
    return frame;
}

void paintSparkBurst(QPainter& painter, const QSizeF& size, const QColor& colour, int count, double duration,
    double elapsed)
{
    const auto frame = sparkFrame(size, count, duration, elapsed);
    if (!frame)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(frame->opacity);
    for (const auto& particle : frame->particles) {
        painter.setBrush(particle.white ? QColor(Qt::white) : colour);
        painter.drawEllipse(particle.centre, particle.radius, particle.radius);
    }
    painter.setOpacity(frame->opacity * 0.6);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, frame->ringWidth));
    const QPointF centre(size.width() / 2, size.height() / 2);
    painter.drawEllipse(centre, frame->ringRadius, 0.6 * frame->ringRadius);
    painter.restore();
}

double edgeLightAngle(double t)
{
    return std::fmod(t * 110, 360);
}

void paintEdgeLight(QPainter& painter, const QRectF& rect, const QColor& colour, double cornerRadius, double t)
{
    const auto at = [&colour](double opacity) {
        QColor c = colour;
        c.setAlphaF(static_cast<float>(opacity));
        return c;
    };
    // Qt's conical gradient turns anticlockwise from its angle; the light
    // turns clockwise on screen.
    QConicalGradient gradient(rect.center(), -edgeLightAngle(t));
    gradient.setColorAt(0, at(0));
    gradient.setColorAt(1 - 0.18, at(0.9));
    gradient.setColorAt(1 - 0.25, Qt::white);
    gradient.setColorAt(1 - 0.32, at(0.9));
    gradient.setColorAt(0.5, at(0));
    gradient.setColorAt(1 - 0.75, at(0.35));
    gradient.setColorAt(1, at(0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = rect.adjusted(1, 1, -1, -1);
    // The glow under the line.
    QPen glow(at(0.7 * 0.35), 6);
    painter.setPen(glow);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, std::max(0.0, cornerRadius - 1), std::max(0.0, cornerRadius - 1));
    QPen line(QBrush(gradient), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    line.setMiterLimit(10);
    painter.setPen(line);
    painter.drawRoundedRect(inner, std::max(0.0, cornerRadius - 1), std::max(0.0, cornerRadius - 1));
    painter.restore();
}

void paintLightSweep(QPainter& painter, const QSizeF& size, double offset)
{
    const double W = size.width(), H = size.height();
    const QRectF band(W * offset, 0, W / 2, H);
    QLinearGradient gradient(band.left(), 0, band.right(), 0);
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.5, QColor(255, 255, 255, 71));
    gradient.setColorAt(1, Qt::transparent);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.translate(band.center());
    painter.rotate(18);
    painter.translate(-band.center());
    painter.fillRect(band, gradient);
    painter.restore();
}

void LightSweep::show(int trigger, double now)
{
    if (trigger_ == trigger)
        return;
    trigger_ = trigger;
    started_ = now;
}

double LightSweep::offset(double now) const
{
    if (!started_)
        return startOffset;
    const double progress = std::clamp((now - *started_) / seconds, 0.0, 1.0);
    const double eased = 1 - (1 - progress) * (1 - progress);
    return startOffset + (endOffset - startOffset) * eased;
}

} // namespace quillmere::effects

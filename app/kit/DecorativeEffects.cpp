#include "app/kit/DecorativeEffects.h"

#include <QConicalGradient>
#include <QDateTime>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRegion>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>

namespace quillmere::effects {

namespace {

constexpr double pi = std::numbers::pi;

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

namespace {

// The shape drawn small and stretched back smoothly: the blur costs a few
// pixels only. `area` is where the picture goes.
QImage shadowPicture(const QPainterPath& shape, const QColor& colour, double radius, QPointF offset, QRectF& area)
{
    area = shape.boundingRect().adjusted(-2 * radius, -2 * radius, 2 * radius, 2 * radius).translated(offset);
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
    return image;
}

// The whole points within a rectangle.
QRect inside(const QRectF& box)
{
    const int left = static_cast<int>(std::ceil(box.left())), top = static_cast<int>(std::ceil(box.top()));
    const int right = static_cast<int>(std::floor(box.right())), bottom = static_cast<int>(std::floor(box.bottom()));
    return right > left && bottom > top ? QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) : QRect();
}

void drawStretched(QPainter& painter, const QRectF& area, const QImage& image, const QRectF& covered = {})
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const QRect hole = inside(covered); !hole.isEmpty())
        painter.setClipRegion(QRegion(area.toAlignedRect()).subtracted(QRegion(hole)), Qt::IntersectClip);
    painter.drawImage(area, image);
    painter.restore();
}

} // namespace

void paintShadow(QPainter& painter, const QPainterPath& shape, const QColor& colour, double radius, QPointF offset)
{
    if (colour.alpha() == 0 || shape.isEmpty())
        return;
    QRectF area;
    const QImage image = shadowPicture(shape, colour, radius, offset, area);
    drawStretched(painter, area, image);
}

void SoftShadow::paint(QPainter& painter, const QPainterPath& shape, const QColor& colour, double radius, QPointF offset,
    const QRectF& covered)
{
    if (colour.alpha() == 0 || shape.isEmpty())
        return;
    if (image_.isNull() || radius != radius_ || offset != offset_ || colour != colour_ || shape != shape_) {
        image_ = shadowPicture(shape, colour, radius, offset, area_);
        shape_ = shape;
        colour_ = colour;
        radius_ = radius;
        offset_ = offset;
    }
    drawStretched(painter, area_, image_, covered);
}

QImage softened(const QImage& image, double radius)
{
    const double factor = std::max(1.0, radius / 2);
    QImage small = image.scaled(std::max(1, int(image.width() / factor)), std::max(1, int(image.height() / factor)),
        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    small.setDevicePixelRatio(image.devicePixelRatio() / factor);
    return small;
}

void drawInOnePiece(const std::function<void()>& draw)
{
    QSemaphore done;
    const bool started = QThreadPool::globalInstance()->tryStart([&draw, &done] {
        draw();
        done.release();
    });
    if (!started) {
        draw();
        return;
    }
    done.acquire();
}

void drawImageInBands(QPainter& painter, QPointF at, const QImage& image)
{
    // Fewer rows than Qt's pool takes a piece of.
    constexpr int band = 64;
    const double ratio = image.devicePixelRatio();
    for (int y = 0; y < image.height(); y += band)
        painter.drawImage(at + QPointF(0, y / ratio), image, QRect(0, y, image.width(), std::min(band, image.height() - y)));
}

double referenceSeconds()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return static_cast<double>(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000;
}

namespace {

// The aurora's blur is its drawing at a fraction of the size, stretched back.
constexpr double auroraBlur = 46;

QImage auroraCanvas(const QSizeF& size, const QColor& tint, double t)
{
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
    const QSize full(static_cast<int>(std::ceil(W)), static_cast<int>(std::ceil(H)));
    const double factor = std::max(1.0, auroraBlur / 3);
    const QSize small(std::max(1, static_cast<int>(full.width() / factor)), std::max(1, static_cast<int>(full.height() / factor)));
    QImage canvas(small, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(0.42);
    painter.scale(double(small.width()) / full.width(), double(small.height()) / full.height());
    for (int i = 0; i < 4; ++i) {
        const Blob& blob = blobs[i];
        const double phase = 1.7 * i + blob.v * t;
        const double cx = W * (blob.x + 0.08 * std::sin(phase));
        const double cy = H * (blob.y + 0.12 * std::cos(1.3 * phase));
        const double rho = blob.r * H * (1 + 0.12 * std::sin(0.7 * phase));
        painter.setBrush(blob.colour);
        painter.drawEllipse(QRectF(cx - 1.6 * rho, cy - rho, 3.2 * rho, 2 * rho));
    }
    return canvas;
}

void drawAurora(QPainter& painter, const QSizeF& size, const QImage& canvas)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.drawImage(QRectF(QPointF(0, 0), size), canvas);
    painter.restore();
}

} // namespace

void paintAurora(QPainter& painter, const QSizeF& size, const QColor& tint, double t)
{
    if (size.isEmpty())
        return;
    drawAurora(painter, size, auroraCanvas(size, tint, t));
}

double Aurora::frameTime(double t)
{
    return std::floor(t * framesPerSecond) / framesPerSecond;
}

void Aurora::paint(QPainter& painter, const QSizeF& size, const QColor& tint, double t)
{
    if (size.isEmpty())
        return;
    const double moment = frameTime(t);
    if (canvas_.isNull() || moment != time_ || size != size_ || tint != tint_) {
        canvas_ = auroraCanvas(size, tint, moment);
        time_ = moment;
        size_ = size;
        tint_ = tint;
    }
    drawAurora(painter, size, canvas_);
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
    painter.setOpacity(painter.opacity() * 0.05);
    for (const QPointF& speck : grainSpecks(size))
        painter.fillRect(QRectF(speck, QSizeF(1, 1)), Qt::white);
    painter.restore();
}

void Grain::paint(QPainter& painter, const QSizeF& size)
{
    // The picture sits on whole device pixels; the specks keep their place
    // within them, so it looks as drawn speck by speck.
    const QTransform device = painter.deviceTransform();
    const double ratio = device.m11();
    if (device.type() > QTransform::TxScale || device.m22() != ratio || ratio <= 0) {
        paintGrain(painter, size);
        return;
    }
    const QPointF origin = device.map(QPointF(0, 0));
    const QPoint whole(static_cast<int>(std::floor(origin.x())), static_cast<int>(std::floor(origin.y())));
    const QPointF within = origin - QPointF(whole);
    const QSizeF key(size.width() + within.x() / 1024, size.height() + within.y() / 1024);
    if (image_.isNull() || key != size_ || ratio != ratio_) {
        // A size asked for once (a ribbon changing shape) is not worth keeping.
        if (key != pending_) {
            pending_ = key;
            paintGrain(painter, size);
            return;
        }
        image_ = QImage(QSize(static_cast<int>(std::ceil(size.width() * ratio + within.x())) + 1,
                            static_cast<int>(std::ceil(size.height() * ratio + within.y())) + 1),
            QImage::Format_ARGB32_Premultiplied);
        image_.fill(Qt::transparent);
        QPainter specks(&image_);
        specks.setRenderHints(painter.renderHints());
        specks.translate(within);
        specks.scale(ratio, ratio);
        paintGrain(specks, size);
        size_ = key;
        ratio_ = ratio;
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(whole, image_);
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

namespace {

QColor withOpacity(const QColor& colour, double opacity)
{
    QColor c = colour;
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

QConicalGradient edgeGradient(const QRectF& rect, const QColor& colour, double t)
{
    // Qt's conical gradient turns anticlockwise from its angle; the light
    // turns clockwise on screen.
    QConicalGradient gradient(rect.center(), -edgeLightAngle(t));
    gradient.setColorAt(0, withOpacity(colour, 0));
    gradient.setColorAt(1 - 0.18, withOpacity(colour, 0.9));
    gradient.setColorAt(1 - 0.25, Qt::white);
    gradient.setColorAt(1 - 0.32, withOpacity(colour, 0.9));
    gradient.setColorAt(0.5, withOpacity(colour, 0));
    gradient.setColorAt(1 - 0.75, withOpacity(colour, 0.35));
    gradient.setColorAt(1, withOpacity(colour, 0));
    return gradient;
}

// The line lies within the shape: its rounded rectangle one point inside.
QRectF edgeLine(const QRectF& rect)
{
    return rect.adjusted(1, 1, -1, -1);
}

double edgeRadius(double cornerRadius)
{
    return std::max(0.0, cornerRadius - 1);
}

QPen edgeGlowPen(const QColor& colour)
{
    return QPen(withOpacity(colour, 0.7 * 0.35), 6);
}

QPen edgeLinePen(const QBrush& brush)
{
    QPen line(brush, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    line.setMiterLimit(10);
    return line;
}

} // namespace

void paintEdgeLight(QPainter& painter, const QRectF& rect, const QColor& colour, double cornerRadius, double t)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = edgeLine(rect);
    const double r = edgeRadius(cornerRadius);
    // The glow under the line.
    painter.setPen(edgeGlowPen(colour));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, r, r);
    painter.setPen(edgeLinePen(QBrush(edgeGradient(rect, colour, t))));
    painter.drawRoundedRect(inner, r, r);
    painter.restore();
}

void EdgeLight::paint(QPainter& painter, const QRectF& rect, const QColor& colour, double cornerRadius, double t)
{
    if (rect != rect_ || cornerRadius != radius_ || glow_.isEmpty()) {
        QPainterPath outline;
        const double r = edgeRadius(cornerRadius);
        outline.addRoundedRect(edgeLine(rect), r, r);
        glow_ = QPainterPathStroker(edgeGlowPen(colour)).createStroke(outline);
        line_ = QPainterPathStroker(edgeLinePen(QBrush(Qt::white))).createStroke(outline);
        rect_ = rect;
        radius_ = cornerRadius;
        // A new outline needs its glow drawn again, wherever it lies.
        glowPicture_ = {};
    }
    // The ring in the device's pixels, drawn where the painter would draw it.
    const QTransform device = painter.deviceTransform();
    const QRect pixels = device.mapRect(glow_.boundingRect().adjusted(-1, -1, 1, 1)).toAlignedRect();
    if (pixels.isEmpty())
        return;
    const QPainter::RenderHints hints = painter.renderHints() | QPainter::Antialiasing;
    const QTransform placed = device * QTransform::fromTranslate(-pixels.left(), -pixels.top());
    drawInOnePiece([&] {
        // The glow stays while the card does; only the line turns.
        if (glowPicture_.size() != pixels.size() || placed != placed_ || colour != colour_) {
            glowPicture_ = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
            glowPicture_.fill(Qt::transparent);
            QPainter glow(&glowPicture_);
            glow.setRenderHints(hints);
            glow.setTransform(placed);
            glow.fillPath(glow_, withOpacity(colour, 0.7 * 0.35));
            placed_ = placed;
            colour_ = colour;
        }
        if (frame_.size() != glowPicture_.size())
            frame_ = QImage(glowPicture_.size(), QImage::Format_ARGB32_Premultiplied);
        // Drawn in device pixels: the ratio the last frame was shown at would
        // scale the ring again.
        frame_.setDevicePixelRatio(1);
        std::memcpy(frame_.bits(), glowPicture_.constBits(), static_cast<std::size_t>(glowPicture_.sizeInBytes()));
        QPainter ring(&frame_);
        ring.setRenderHints(hints);
        ring.setTransform(placed);
        ring.fillPath(line_, QBrush(edgeGradient(rect, colour, t)));
    });
    // Without a transform of its own the painter still scales to the
    // device and places the view within its window.
    painter.save();
    painter.resetTransform();
    const QTransform base = painter.deviceTransform();
    frame_.setDevicePixelRatio(base.m11() > 0 ? base.m11() : 1);
    drawImageInBands(painter, base.inverted().map(QPointF(pixels.topLeft())), frame_);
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

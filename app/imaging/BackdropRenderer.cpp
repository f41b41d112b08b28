#include "app/imaging/BackdropRenderer.h"

#include "app/imaging/ImageFilters.h"
#include "app/imaging/PictureMemory.h"
#include "core/support/Bitmap.h"
#include "platform/desktop/ScreenCapture.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace quillmere::BackdropRenderer {

namespace {

constexpr int kWallpaperSide = 1400;
constexpr double kWallpaperSigma = 28;
constexpr double kWallpaperSaturation = 1.15;

QColor colorOf(std::uint32_t rgb)
{
    return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QRectF toQt(const Rect& r) { return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height); }

// The part of the canvas that the picture's shape covers whatever its
// rounding: drawing underneath it is wasted.
QRect hiddenBy(const QRectF& shape, double radius)
{
    const QRectF inner = shape.adjusted(radius + 1, 1, -radius - 1, -1);
    return inner.isEmpty() ? QRect() : QRect(QPoint(std::ceil(inner.left()), std::ceil(inner.top())),
                                             QPoint(std::floor(inner.right()) - 1, std::floor(inner.bottom()) - 1));
}

QRegion exposedBy(const QRect& area, const QRect& hidden)
{
    return hidden.isEmpty() ? QRegion(area) : QRegion(area).subtracted(QRegion(hidden));
}

void fillCanvas(QPainter& painter, const Backdrop::Fill& fill, const QRectF& rect, const std::optional<QImage>& wallpaper,
                const std::function<std::uint32_t()>& dominant)
{
    using Fill = Backdrop::Fill;
    const auto& gradients = Backdrop::gradients();
    if (const auto* g = std::get_if<Fill::Gradient>(&fill.value)) {
        const auto index = std::clamp<std::int64_t>(g->index, 0, static_cast<std::int64_t>(gradients.size()) - 1);
        fillGradient(gradients[static_cast<std::size_t>(index)], rect, painter);
    } else if (std::holds_alternative<Fill::Wallpaper>(fill.value)) {
        if (wallpaper && !wallpaper->isNull()) {
            // Scaled to cover and centred; what lies outside is cut off.
            const double k = std::max(rect.width() / wallpaper->width(), rect.height() / wallpaper->height());
            const QSizeF size(wallpaper->width() * k, wallpaper->height() * k);
            painter.drawImage(QRectF(QPointF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2), size),
                              *wallpaper);
        } else {
            fillGradient(gradients[2], rect, painter); // "Aurora"
        }
    } else if (const auto* s = std::get_if<Fill::Solid>(&fill.value)) {
        painter.fillRect(rect, colorOf(s->color));
    } else if (std::holds_alternative<Fill::Dominant>(fill.value)) {
        painter.fillRect(rect, colorOf(dominant()));
    } else if (std::holds_alternative<Fill::DominantGradient>(fill.value)) {
        fillGradient(BackdropColors::gradient(dominant()), rect, painter);
    }
}

// The fill over the whole picture but where the shape will hide it.
void fillAround(QPainter& painter, const QImage& onto, const QRect& hidden, const Backdrop::Fill& fill,
                const std::optional<QImage>& wallpaper, const std::function<std::uint32_t()>& dominant)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.save();
    painter.setClipRegion(exposedBy(onto.rect(), hidden));
    fillCanvas(painter, fill, QRectF(onto.rect()), wallpaper, dominant);
    painter.restore();
}

double shadowAlpha(const Backdrop& backdrop)
{
    return 0.28 + 0.27 * std::min(backdrop.shadow, 1.0);
}

// The soft shadow of the rounded rectangle `shape`, moved down by `offset`,
// drawn only where the shape will not cover it. Large blurs work on a shape
// drawn at a quarter of its size.
void drawShapeShadow(QPainter& painter, const QRectF& shape, double radius, double blur, double offset, double alpha,
                     const QRect& hidden)
{
    if (!(blur > 0) || shape.isEmpty())
        return;
    const double reduction = blur / 2 >= 8 ? 4 : 1;
    const QPointF start(std::floor(shape.left() / reduction), std::floor(shape.top() / reduction));
    const QSizeF small(shape.width() / reduction, shape.height() / reduction);
    QImage silhouette(QSize(std::ceil(small.width()) + 2, std::ceil(small.height()) + 2), QImage::Format_ARGB32_Premultiplied);
    if (silhouette.isNull())
        return;
    silhouette.fill(Qt::transparent);
    {
        QPainter sp(&silhouette);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.setPen(Qt::NoPen);
        sp.setBrush(Qt::black);
        const QRectF at(shape.left() / reduction - start.x(), shape.top() / reduction - start.y(), small.width(), small.height());
        sp.drawRoundedRect(at, radius / reduction, radius / reduction);
    }
    QColor color(Qt::black);
    color.setAlphaF(static_cast<float>(alpha));
    const auto shadow = ImageFilters::shadow(silhouette, blur / reduction, color);
    const QRectF target((start + QPointF(shadow.origin)) * reduction + QPointF(0, offset),
                        QSizeF(shadow.image.size()) * reduction);
    painter.save();
    painter.setClipRegion(exposedBy(target.toAlignedRect(), hidden), Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, shadow.image);
    painter.restore();
}

std::uint32_t sampledDominant(const QImage& picture)
{
    // The same 48 × 48 nearest samples the core takes, read straight from
    // the picture instead of converting all of it first.
    constexpr int kSample = 48;
    if (picture.isNull())
        return BackdropColors::kFallback;
    const QImage source = picture.format() == QImage::Format_ARGB32_Premultiplied || picture.format() == QImage::Format_RGB32
        ? picture
        : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool opaque = source.format() == QImage::Format_RGB32;
    Bitmap samples(kSample, kSample);
    for (int y = 0; y < kSample; ++y) {
        const int sy = std::min(source.height() - 1, static_cast<int>((y + 0.5) * source.height() / kSample));
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        for (int x = 0; x < kSample; ++x) {
            const int sx = std::min(source.width() - 1, static_cast<int>((x + 0.5) * source.width() / kSample));
            const QRgb p = opaque ? (line[sx] | 0xFF000000u) : qUnpremultiply(line[sx]);
            samples.set(x, y, Rgba{static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                                   static_cast<std::uint8_t>(qBlue(p)), static_cast<std::uint8_t>(qAlpha(p))});
        }
    }
    return BackdropColors::dominantColor(samples);
}

QImage blurredWallpaper(QImage image)
{
    if (image.isNull())
        return {};
    if (std::max(image.width(), image.height()) > kWallpaperSide)
        image = image.scaled(kWallpaperSide, kWallpaperSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return ImageFilters::saturated(ImageFilters::blurred(image, kWallpaperSigma), kWallpaperSaturation);
}

QImage decodedWallpaper(const std::filesystem::path& file)
{
    QImageReader reader(QString::fromStdString(file.string()));
    reader.setAutoTransform(true); // the file's orientation
    const QSize stored = reader.size();
    if (stored.isValid() && std::max(stored.width(), stored.height()) > kWallpaperSide) {
        // Decoded straight to at most 1400 pixels a side (JPEG scales while decoding).
        reader.setScaledSize(stored.scaled(kWallpaperSide, kWallpaperSide, Qt::KeepAspectRatio));
    }
    return reader.read();
}

struct WallpaperCache {
    std::string key;
    QImage image;
};

// Process-wide, main thread only: the last desktop picture made, and where
// desktop pictures come from.
std::optional<WallpaperCache>& wallpaperCache()
{
    static std::optional<WallpaperCache> cache;
    return cache;
}

DesktopPictureSource& installedSource()
{
    static DesktopPictureSource source = [](const desktop::Screen& screen) -> std::optional<DesktopPicture> {
        auto picture = desktop::ScreenCapture::shared().desktopPicture(screen);
        if (!picture)
            return std::nullopt;
        return DesktopPicture{picture->key, {}, std::move(picture->read)};
    };
    return source;
}

} // namespace

QImage context(QSizeF size)
{
    const int w = std::max(1, static_cast<int>(std::clamp(size.width(), 0.0, 1e9)));
    const int h = std::max(1, static_cast<int>(std::clamp(size.height(), 0.0, 1e9)));
    QImage image = newPicture(QSize(w, h));
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

void fillGradient(const Backdrop::Gradient& gradient, const QRectF& rect, QPainter& painter)
{
    if (gradient.colors.empty())
        return;
    const double theta = gradient.angle * M_PI / 180;
    const double c = std::cos(theta), s = std::sin(theta);
    const double half = (std::abs(rect.width() * c) + std::abs(rect.height() * s)) / 2;
    const QPointF centre = rect.center();
    QLinearGradient linear(centre - QPointF(half * c, half * s), centre + QPointF(half * c, half * s));
    if (gradient.colors.size() == 1) {
        linear.setColorAt(0, colorOf(gradient.colors[0]));
        linear.setColorAt(1, colorOf(gradient.colors[0]));
    } else {
        for (std::size_t i = 0; i < gradient.colors.size(); ++i)
            linear.setColorAt(static_cast<double>(i) / (gradient.colors.size() - 1), colorOf(gradient.colors[i]));
    }
    linear.setSpread(QGradient::PadSpread);
    painter.fillRect(rect, linear);
}

std::uint32_t dominantColor(const QImage& picture)
{
    return sampledDominant(picture);
}

std::optional<QImage> render(const QImage& picture, const Backdrop& backdrop, double scale,
                             const std::optional<QImage>& wallpaper, std::optional<std::uint32_t> dominant)
{
    if (backdrop.isPlain())
        return picture;
    if (picture.isNull())
        return std::nullopt;
    const BackdropLayout layout = BackdropLayout::of(backdrop, {double(picture.width()), double(picture.height())}, scale);
    QImage canvas = context(QSizeF(layout.canvas.width, layout.canvas.height));
    if (canvas.isNull())
        return std::nullopt;

    const QRectF shape = toQt(layout.image);
    const double radius = layout.cornerRadius;
    // With a shadow the picture's shape is filled black and the picture
    // drawn over it, covering whatever lies below: nothing needs drawing
    // there. (A picture without alpha covers the black as well.)
    const bool shadowed = layout.shadowBlur > 0;
    const QRect hidden = shadowed ? hiddenBy(shape, radius) : QRect();
    QPainter painter(&canvas);
    fillAround(painter, canvas, hidden, backdrop.fill, wallpaper,
               [&] { return dominant ? *dominant : sampledDominant(picture); });

    if (shadowed)
        drawShapeShadow(painter, shape, radius, layout.shadowBlur, layout.shadowOffset, shadowAlpha(backdrop), hidden);

    painter.setPen(Qt::NoPen);
    if (shadowed && picture.hasAlphaChannel()) {
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(shape, radius, radius);
    }
    if (radius > 0) {
        QBrush brush(picture);
        brush.setTransform(QTransform::fromTranslate(shape.left(), shape.top()));
        painter.setBrush(brush);
        painter.drawRoundedRect(shape, radius, radius);
    } else {
        painter.drawImage(shape.topLeft(), picture);
    }
    painter.end();
    return canvas;
}

std::optional<QImage> backgroundLayer(const Backdrop& backdrop, const BackdropLayout& layout,
                                      const std::optional<QImage>& wallpaper, std::uint32_t dominant, int maxSide)
{
    const double longer = std::max(layout.canvas.width, layout.canvas.height);
    const double s = longer > 0 ? std::min(maxSide / longer, 1.0) : 1.0;
    QImage layer = context(QSizeF(std::round(layout.canvas.width * s), std::round(layout.canvas.height * s)));
    if (layer.isNull())
        return std::nullopt;
    const QRectF shape(layout.image.origin.x * s, layout.image.origin.y * s, layout.image.size.width * s,
                       layout.image.size.height * s);
    const double radius = layout.cornerRadius * s;
    const bool shadowed = layout.shadowBlur * s > 0;
    const QRect hidden = shadowed ? hiddenBy(shape, radius) : QRect();

    QPainter painter(&layer);
    fillAround(painter, layer, hidden, backdrop.fill, wallpaper, [&] { return dominant; });
    if (shadowed) {
        drawShapeShadow(painter, shape, radius, layout.shadowBlur * s, layout.shadowOffset * s, shadowAlpha(backdrop), hidden);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(shape, radius, radius);
    }
    painter.end();
    return layer;
}

void setDesktopPictureSource(DesktopPictureSource source)
{
    installedSource() = std::move(source);
}

std::optional<QImage> wallpaper(const std::optional<desktop::Screen>& screen)
{
    return wallpaper(screen, installedSource());
}

std::optional<QImage> wallpaper(const std::optional<desktop::Screen>& screen, const DesktopPictureSource& source)
{
    const std::optional<desktop::Screen> target = screen ? screen : desktop::screens::main();
    if (!target || !source)
        return std::nullopt;
    const std::optional<DesktopPicture> picture = source(*target);
    if (!picture || picture->key.empty())
        return std::nullopt;
    auto& cache = wallpaperCache();
    if (cache && cache->key == picture->key)
        return cache->image;
    const QImage made = blurredWallpaper(picture->read ? picture->read() : decodedWallpaper(picture->file));
    if (made.isNull())
        return std::nullopt;
    cache = WallpaperCache{picture->key, made};
    return made;
}

} // namespace quillmere::BackdropRenderer

#include "app/imaging/BackdropRenderer.h"
#include "app/imaging/WatermarkRenderer.h"
#include "app/kit/BitmapImage.h"
#include "core/capture/BackdropLayout.h"
#include "core/capture/WatermarkGeometry.h"

namespace quillmere::WatermarkRenderer {

std::optional<QImage> compose(const QImage& picture, const std::optional<Backdrop>& backdrop,
                              const std::optional<Watermark>& watermark, WatermarkContext context, double scale,
                              const std::optional<QImage>& wallpaper, Vector offset,
                              const std::optional<QImage>& framed, std::optional<std::uint32_t> dominant)
{
    const Size size{double(picture.width()), double(picture.height())};
    // "{size}" names the screenshot, not the canvas around it.
    if (!context.pixelSize)
        context.pixelSize = size;
    // Without padding, rounding or an aspect nothing of a background shows.
    const bool hasBackdrop = backdrop && !backdrop->isPlain();
    const auto placement = watermark ? WatermarkGeometry::resolvedPlacement(*watermark, hasBackdrop)
                                     : Watermark::Placement::picture;
    const bool onScreenshot = watermark && placement == Watermark::Placement::picture;

    QImage base = picture;
    if (onScreenshot) {
        if (auto drawn = apply(*watermark, context, picture, std::nullopt, scale, offset))
            base = *drawn;
    }
    if (!hasBackdrop)
        return base;

    std::optional<QImage> canvas;
    if (!onScreenshot && framed) {
        canvas = framed;
    } else {
        std::optional<std::uint32_t> colour;
        if (backdrop->fill.samplesImage())
            colour = dominant ? *dominant : BackdropColors::dominantColor(toBitmap(picture));
        canvas = BackdropRenderer::render(base, *backdrop, scale, wallpaper, colour);
        if (!canvas)
            return std::nullopt;
    }
    if (!watermark || onScreenshot)
        return canvas;

    const Rect inside = BackdropLayout::of(*backdrop, size, scale).image;
    return apply(*watermark, context, *canvas, QRectF(inside.origin.x, inside.origin.y, inside.width(), inside.height()),
                 scale, offset);
}

} // namespace quillmere::WatermarkRenderer

#include "app/capture/CaptureDelivery.h"

#include "app/imaging/AnnotationRenderer.h"
#include "app/imaging/BackdropRenderer.h"
#include "app/imaging/Redactor.h"
#include "app/imaging/WatermarkRenderer.h"
#include "core/capture/BackdropLayout.h"
#include "core/capture/WatermarkGeometry.h"

namespace quillmere {

CaptureDelivery::Redacted CaptureDelivery::redacted(const QImage& picture)
{
    const std::vector<Redactor::Region> regions = Redactor::find(picture, Redactor::allKinds());
    if (regions.empty())
        return {picture, 0};
    std::vector<Annotation> marks;
    marks.reserve(regions.size());
    for (const Redactor::Region& region : regions)
        marks.push_back(Annotation{Uuid::random(), {Annotation::Shape::Pixelate{region.rect}}, DocumentColor{0, 0, 0, 1}, 1});
    // Pixelate marks show only the pixelated copy: the blurred one is not made.
    const AnnotationRenderer renderer(picture, AnnotationRenderer::pixelate(picture), std::nullopt);
    std::optional<QImage> drawn = renderer.render(marks);
    return {drawn ? *drawn : picture, int(regions.size())};
}

CaptureDelivery::Composed CaptureDelivery::compose(Taken taken, double scale, const std::optional<QImage>& wallpaper)
{
    const QImage& picture = taken.picture;
    QImage framed = picture;
    if (taken.backdrop)
        if (auto drawn = BackdropRenderer::render(picture, *taken.backdrop, scale, wallpaper, std::nullopt))
            framed = *drawn;
    taken.framed = framed;
    if (!taken.watermark)
        return {std::move(taken), framed};

    const Watermark& watermark = *taken.watermark;
    WatermarkContext context = taken.context;
    if (!context.pixelSize)
        context.pixelSize = Size{double(picture.width()), double(picture.height())};
    const bool hasBackground = taken.backdrop && !taken.backdrop->isPlain();
    const auto placement = WatermarkGeometry::resolvedPlacement(watermark, hasBackground);

    QImage marked = picture;
    if (placement == Watermark::Placement::picture)
        if (auto drawn = WatermarkRenderer::apply(watermark, context, picture, std::nullopt, scale, Vector{0, 0}))
            marked = *drawn;
    if (!hasBackground)
        return {std::move(taken), marked};

    const Backdrop& backdrop = *taken.backdrop;
    if (placement == Watermark::Placement::canvas) {
        const Rect inside =
            BackdropLayout::of(backdrop, Size{double(picture.width()), double(picture.height())}, scale).image;
        const QRectF area(inside.origin.x, inside.origin.y, inside.width(), inside.height());
        auto drawn = WatermarkRenderer::apply(watermark, context, framed, area, scale, Vector{0, 0});
        return {std::move(taken), drawn ? *drawn : framed};
    }
    // The background's colours come from the screenshot without its watermark.
    std::optional<std::uint32_t> dominant;
    if (backdrop.fill.samplesImage())
        dominant = BackdropRenderer::dominantColor(picture);
    auto drawn = BackdropRenderer::render(marked, backdrop, scale, wallpaper, dominant);
    return {std::move(taken), drawn ? *drawn : framed};
}

} // namespace quillmere

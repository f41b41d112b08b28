// The finished picture and what the canvas needs to show it live.
#include "app/editor/AnnotationModel.h"

#include "app/imaging/BackdropRenderer.h"
#include "core/capture/WatermarkGeometry.h"
#include "core/capture/WatermarkText.h"

namespace quillmere {

namespace {

constexpr int kBackgroundMaxSide = 1600;

// The rectangle cut out of the picture; none when nothing of it is inside.
std::optional<QImage> cut(const QImage& picture, const Rect& rect)
{
    const Rect inside = intersection(integral(rect), makeRect(0, 0, picture.width(), picture.height()));
    if (isEmpty(inside))
        return std::nullopt;
    QImage part = picture.copy(QRect(int(inside.origin.x), int(inside.origin.y), int(inside.size.width),
                                     int(inside.size.height)));
    if (part.isNull())
        return std::nullopt;
    return part;
}

Size sizeOf(const Rect& rect)
{
    return {std::abs(rect.size.width), std::abs(rect.size.height)};
}

} // namespace

std::optional<QImage> AnnotationModel::result(bool watermarked) const
{
    QImage picture = image();
    if (!edit_.annotations.empty()) {
        auto marked = renderer_.render(edit_.annotations);
        if (!marked)
            return std::nullopt;
        picture = std::move(*marked);
    }
    if (edit_.crop)
        if (auto part = cut(picture, *edit_.crop))
            picture = std::move(*part);

    const std::optional<Watermark> mark = watermarked ? watermark_ : std::nullopt;
    if (!hasBackdropEffect() && !mark)
        return picture;
    std::optional<std::uint32_t> dominant;
    if (backdrop_ && backdrop_->fill.samplesImage())
        dominant = dominantColor();
    return WatermarkRenderer::compose(picture, backdrop_, mark, watermarkContext_, scale_, wallpaper_,
                                      watermarkOffset_, std::nullopt, dominant);
}

Rect AnnotationModel::visibleRect() const
{
    const Rect whole = makeRect(0, 0, image().width(), image().height());
    if (tool_ == AnnotationTool::crop || !edit_.crop)
        return whole;
    return *edit_.crop;
}

BackdropLayout AnnotationModel::layout() const
{
    const Size size = sizeOf(visibleRect());
    if (!backdrop_ || tool_ == AnnotationTool::crop)
        return BackdropLayout{size, makeRect(0, 0, size.width, size.height), 0, 0, 0};
    return BackdropLayout::of(*backdrop_, size, scale_);
}

std::uint32_t AnnotationModel::dominantColor() const
{
    if (!backdrop_ || !backdrop_->fill.samplesImage())
        return 0;
    if (sample_ && sample_->crop == edit_.crop)
        return sample_->rgb;
    QImage picture = image();
    if (edit_.crop)
        if (auto part = cut(picture, *edit_.crop))
            picture = std::move(*part);
    sample_ = Sample{edit_.crop, BackdropRenderer::dominantColor(picture)};
    return sample_->rgb;
}

std::optional<QImage> AnnotationModel::background() const
{
    if (!backdrop_ || tool_ == AnnotationTool::crop)
        return std::nullopt;
    if (backgroundLayer_ && backgroundLayerCrop_ && *backgroundLayerCrop_ == edit_.crop)
        return *backgroundLayer_;
    backgroundLayer_ = BackdropRenderer::backgroundLayer(*backdrop_, layout(), wallpaper_, dominantColor(),
                                                         kBackgroundMaxSide);
    backgroundLayerCrop_ = edit_.crop;
    return *backgroundLayer_;
}

Watermark::Placement AnnotationModel::watermarkPlacement() const
{
    if (!watermark_)
        return Watermark::Placement::picture;
    return WatermarkGeometry::resolvedPlacement(*watermark_, hasBackdropEffect() && tool_ != AnnotationTool::crop);
}

std::optional<WatermarkRenderer::Mark> AnnotationModel::watermarkMark() const
{
    if (!watermark_ || tool_ == AnnotationTool::crop)
        return std::nullopt;
    WatermarkContext context = watermarkContext_;
    const Size visible = sizeOf(visibleRect());
    context.pixelSize = visible;
    const std::string text = WatermarkText::resolvedText(*watermark_, context);
    const Size area = watermarkPlacement() == Watermark::Placement::canvas ? layout().canvas : visible;
    if (markCache_ && markCache_->watermark == *watermark_ && markCache_->text == text && markCache_->area == area)
        return markCache_->mark;
    const double pixels = WatermarkGeometry::fontPixels(*watermark_, area, scale_);
    auto built = WatermarkRenderer::fittedMark(*watermark_, text, pixels, QSizeF(area.width, area.height));
    markCache_ = MarkCache{*watermark_, text, area, built};
    return built;
}

} // namespace quillmere

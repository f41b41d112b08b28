#include "app/editor/AnnotationModel.h"

#include "app/watermark/LiveWatermarks.h"

namespace quillmere {

AnnotationModel::AnnotationModel(WatermarkContext watermarkContext, Rect visibleRect, QObject* parent)
    : QObject(parent)
    , watermarkContext_(std::move(watermarkContext))
    , visibleRect_(visibleRect)
{
    // While the editor is open its watermark's logo stays in the store.
    LiveWatermarks::add(*this);
}

AnnotationModel::~AnnotationModel()
{
    LiveWatermarks::remove(*this);
}

void AnnotationModel::setWatermark(const std::optional<Watermark>& value)
{
    const bool sameMark = watermark_.has_value() == value.has_value() && (!value || watermark_->id == value->id);
    watermark_ = value;
    emit watermarkChanged(watermark_);
    if (!sameMark)
        setWatermarkOffset({});
}

void AnnotationModel::setWatermarkOffset(Vector value)
{
    watermarkOffset_ = value;
    emit watermarkOffsetChanged(watermarkOffset_);
}

void AnnotationModel::setBackdrop(const std::optional<Backdrop>& value)
{
    backdrop_ = value;
    emit backdropChanged(backdrop_);
}

} // namespace quillmere

#pragma once

#include "core/capture/Backdrop.h"
#include "core/capture/RectMath.h"
#include "core/capture/Watermark.h"
#include "core/capture/WatermarkContext.h"

#include <QObject>

#include <optional>

namespace quillmere {

// The state of one open editor, main thread only. Each published property
// is stored first and then announced, so a slot reads the settled model.
class AnnotationModel : public QObject {
    Q_OBJECT

public:
    // `visibleRect` in picture pixels: the crop, or the whole picture.
    AnnotationModel(WatermarkContext watermarkContext, Rect visibleRect, QObject* parent = nullptr);
    ~AnnotationModel() override;

    // The watermark shown in the editor; none when it shows none. A new
    // watermark of another id, or one appearing or going, drops the offset.
    const std::optional<Watermark>& watermark() const { return watermark_; }
    void setWatermark(const std::optional<Watermark>& value);

    // How far the user dragged the watermark from its computed place; zero for none.
    Vector watermarkOffset() const { return watermarkOffset_; }
    void setWatermarkOffset(Vector value);

    // The editor's background.
    const std::optional<Backdrop>& backdrop() const { return backdrop_; }
    void setBackdrop(const std::optional<Backdrop>& value);

    // The placeholder values of the screenshot being edited.
    const WatermarkContext& watermarkContext() const { return watermarkContext_; }

    Rect visibleRect() const { return visibleRect_; }

signals:
    // Every assignment, also of an equal value: the editor redraws.
    void watermarkChanged(const std::optional<Watermark>& value);
    void watermarkOffsetChanged(Vector value);
    void backdropChanged(const std::optional<Backdrop>& value);

private:
    std::optional<Watermark> watermark_;
    Vector watermarkOffset_;
    std::optional<Backdrop> backdrop_;
    WatermarkContext watermarkContext_;
    Rect visibleRect_;
};

} // namespace quillmere

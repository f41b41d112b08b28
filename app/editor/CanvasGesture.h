#pragma once

#include "app/editor/AnnotationCanvas.h"
#include "core/capture/Annotation.h"
#include "core/support/Uuid.h"

#include <QPointF>

#include <optional>
#include <utility>

namespace quillmere {

// The state of the press, drag and release under way, and of the open text
// field; nothing here outlives its gesture or field.
struct AnnotationCanvas::Gesture {
    struct Grab {
        Uuid id;
        Point start;         // picture point of the press
        Annotation original; // the mark as it was at the press
        std::optional<std::size_t> handle; // none: the whole mark moves
    };
    struct WatermarkDrag {
        QPointF start; // view point of the press
        Vector offset; // the model's offset at the press
    };
    struct RetextDraft {
        Annotation::Retext patch;
        std::optional<Uuid> replacing;
    };

    std::optional<Annotation> draft;
    std::optional<Point> dragStart;
    std::optional<Uuid> editingText;
    Point editorOrigin;
    std::optional<DocumentColor> fieldColor; // the open text field's colour
    std::optional<RetextDraft> retextDraft;
    std::optional<Grab> grab;
    std::optional<WatermarkDrag> watermarkDrag;
    std::optional<Rect> cropDraft;
    std::optional<int> cropHandle; // 0…3 a corner, -1 the whole crop, none a new one
    std::optional<Rect> cropOriginal;

    void reset()
    {
        draft.reset();
        dragStart.reset();
        grab.reset();
        cropDraft.reset();
        cropHandle.reset();
    }
};

} // namespace quillmere

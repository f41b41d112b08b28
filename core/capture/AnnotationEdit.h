#pragma once

#include "core/capture/Annotation.h"
#include "core/capture/RectMath.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace quillmere {

// A mark shared between an edit and the undo steps that hold it: a step
// copies pointers, never a stroke's points.
using AnnotationRef = std::shared_ptr<const Annotation>;

// The undoable content of an editor: its marks, drawn in list order (the last
// on top), and the crop in pixels of the unedited picture (none: the whole
// picture).
struct AnnotationEdit {
    std::vector<AnnotationRef> annotations;
    std::optional<Rect> crop;

    // The first mark with that id, or null.
    const Annotation* find(const Uuid& id) const;
    // Its place in the list, or none.
    std::optional<std::size_t> indexOf(const Uuid& id) const;

    // The marks as plain values, in order (copies every mark).
    std::vector<Annotation> values() const;

    // {"annotations": [...], "crop": [[x, y], [w, h]]}, the crop only when set.
    // Throws FileError (writeUnknown) for a number that cannot be written.
    nlohmann::ordered_json toJson() const;
    // Throws json::DecodingError or FileError (readCorruptFile).
    static AnnotationEdit fromJson(const nlohmann::json& object);

    // Same marks element by element (the same shared mark, or equal values)
    // and crops both absent or equal.
    friend bool operator==(const AnnotationEdit& a, const AnnotationEdit& b);
};

// The plain mark as a shared one.
inline AnnotationRef share(Annotation mark) { return std::make_shared<const Annotation>(std::move(mark)); }

} // namespace quillmere

#pragma once

#include "core/capture/AnnotationEdit.h"
#include "core/capture/Backdrop.h"
#include "core/capture/RectMath.h"
#include "core/capture/Watermark.h"
#include "core/capture/WatermarkContext.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The editor state an editable screenshot file keeps beside its picture.
struct AnnotationProjectState {
    double scale = 1; // the picture's pixels per point
    AnnotationEdit edit;
    std::optional<Backdrop> backdrop;
    std::optional<Watermark> watermark;
    std::optional<WatermarkContext> context; // written only with a watermark
    Vector offset;                           // the watermark's drag offset

    // Compact JSON, keys in a fixed order, absent values left out. Throws
    // FileError (writeUnknown) for a number that cannot be written.
    std::string toJson() const;
    // Throws json::DecodingError (or FileError readCorruptFile from a mark's
    // colour) when the text is not JSON of a state.
    static AnnotationProjectState fromJson(std::string_view text);

    // Whether the state keeps the file's rules, the picture aside: scale
    // 1…8, unique mark ids, offset within ±10000, sane widths, strokes and
    // text sizes, and a logo name that stays inside the logo folder.
    bool isSound() const;
    // Whether the crop, when there is one, is not empty and lies inside a
    // picture of that pixel size.
    bool cropFits(int width, int height) const;
};

} // namespace quillmere

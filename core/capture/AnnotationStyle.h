#pragma once

#include "core/capture/StrokeSize.h"

#include <nlohmann/json.hpp>

namespace quillmere {

// One saved editor style: a palette colour, a stroke size and a text size.
struct AnnotationStyle {
    int paletteIndex = 0; // into the editor's palette of eight
    StrokeSize stroke = StrokeSize::medium;
    int points = 18;

    // {"paletteIndex", "stroke", "points"}, all three required.
    nlohmann::ordered_json toJson() const;
    // Throws json::DecodingError for a missing key, a wrong type or an unknown stroke word.
    static AnnotationStyle fromJson(const nlohmann::json& object);

    friend bool operator==(const AnnotationStyle&, const AnnotationStyle&) = default;
};

} // namespace quillmere

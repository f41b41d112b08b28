#pragma once

#include <nlohmann/json.hpp>

namespace quillmere {

// A mark's colour as it is stored: red, green, blue and alpha in sRGB, each
// 0…1. Equal when all four components are exactly equal.
struct DocumentColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // [r, g, b, a]. Throws FileError (writeUnknown) for a component that is
    // no finite number, writing nothing.
    nlohmann::ordered_json toJson() const;
    // Throws json::DecodingError (typeMismatch) for anything but an array of
    // numbers, and FileError (readCorruptFile) for an array that is not four
    // numbers within 0…1.
    static DocumentColor fromJson(const nlohmann::json& value);

    friend bool operator==(const DocumentColor&, const DocumentColor&) = default;
};

} // namespace quillmere

#pragma once

#include "core/support/Geometry.h"

#include <string_view>

namespace quillmere {

// Weights of the system font on the platform's scale (regular 0), as marks
// store them.
namespace FontWeight {
inline constexpr double regular = 0;
inline constexpr double medium = 0.23;
inline constexpr double semibold = 0.3;
inline constexpr double bold = 0.4;
} // namespace FontWeight

// Measures text in the system font. The core measures and draws no text
// itself; the application supplies the face through this interface, so that
// what is measured here is what its renderer draws.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // The size the text takes drawn at `pixels` with `weight`; each line
    // break starts a new line.
    virtual Size size(std::string_view text, double pixels, double weight) const = 0;

    struct Extent {
        double ascender = 0;  // above the baseline, positive
        double descender = 0; // below the baseline, negative
    };
    virtual Extent extent(double pixels, double weight) const = 0;
};

} // namespace quillmere

#pragma once

#include "core/capture/TextMeasurer.h"
#include "core/support/Graphemes.h"

namespace quillmere::testing {

// A face with fixed metrics, so geometry can be checked to the pixel: every
// character is half the size wide, a line is 1.2 × the size high, the
// ascender 0.9 × and the descender −0.3 × the size; bolder text is no wider.
class MarkTestText final : public TextMeasurer {
public:
    Size size(std::string_view text, double pixels, double) const override
    {
        if (text.empty())
            return {0, 0};
        return {0.5 * pixels * static_cast<double>(utf8::graphemes(text).size()), 1.2 * pixels};
    }
    Extent extent(double pixels, double) const override { return {0.9 * pixels, -0.3 * pixels}; }
};

} // namespace quillmere::testing

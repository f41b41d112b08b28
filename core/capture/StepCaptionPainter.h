#pragma once

#include "core/support/Bitmap.h"

#include <string_view>

namespace quillmere {

// A rectangle in picture pixels, origin at the top left.
struct CaptionBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Lays out and draws step captions for the tall step picture. The core draws
// no text itself; the application supplies the caption face (the bold system
// UI face at 28 pixels) through this interface.
class StepCaptionPainter {
public:
    virtual ~StepCaptionPainter() = default;

    // Height in pixels the text needs when wrapped to `width`, line breaks kept.
    virtual double textHeight(std::string_view text, int width) const = 0;

    // Draws the text in black from the top left of `box`, wrapped to its width
    // and clipped to it.
    virtual void drawText(std::string_view text, const CaptionBox& box, Bitmap& picture) const = 0;
};

} // namespace quillmere

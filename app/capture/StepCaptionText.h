#pragma once

#include "core/capture/StepCaptionPainter.h"

#include <QFont>

namespace quillmere {

// Step captions in the bold interface face at 28 pixels, black, wrapped to
// the box with line breaks kept. Measuring and drawing share one layout.
// Pictures and text layouts only, so it works on any thread.
class StepCaptionText final : public StepCaptionPainter {
public:
    // Han text takes the simplified Chinese face when the interface is in
    // simplified Chinese, the general CJK fallback otherwise.
    explicit StepCaptionText(bool simplifiedChinese);
    // Whether the interface is in simplified Chinese now (main thread).
    static bool interfaceIsSimplifiedChinese();

    double textHeight(std::string_view text, int width) const override;
    void drawText(std::string_view text, const CaptionBox& box, Bitmap& picture) const override;

    const QFont& font() const { return font_; }

private:
    QFont font_;
};

} // namespace quillmere

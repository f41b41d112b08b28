#include "core/capture/StepPictureScaling.h"
#include "core/capture/StepSequence.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace quillmere {

namespace {

constexpr int margin = 32;
constexpr int minimumContentWidth = 640;
constexpr int maximumContentWidth = 2048;

struct LaidOutStep {
    std::string text;
    CaptionBox textBox;
    CaptionBox pictureBox;
};

} // namespace

Bitmap StepSequence::sheet(std::int64_t pixelLimit, const StepCaptionPainter& painter) const {
    using Kind = Failure::Kind;
    if (!ready())
        throw Failure(Kind::unfinished);

    std::vector<std::pair<int, int>> sizes;
    for (const Step& step : steps_) {
        const auto size = image::pngSize(*step.png);
        if (!size || size->first < 1 || size->second < 1)
            throw Failure(Kind::invalidImage);
        sizes.push_back(*size);
    }

    int contentWidth = 0;
    for (const auto& size : sizes)
        contentWidth = std::max(contentWidth, size.first);
    contentWidth = std::clamp(contentWidth, minimumContentWidth, maximumContentWidth);
    const std::int64_t sheetWidth = contentWidth + 2 * margin;

    std::vector<LaidOutStep> layout;
    std::int64_t y = margin;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        LaidOutStep step;
        step.text = std::to_string(i + 1) + ".  " + steps_[i].caption;
        const double measured = painter.textHeight(step.text, contentWidth);
        const std::int64_t textHeight = std::int64_t(std::ceil(std::max(measured, 0.0))) + 6;
        const auto [width, height] = sizes[i];
        const std::int64_t drawnWidth = std::min(width, contentWidth);
        const std::int64_t drawnHeight = (std::int64_t(height) * drawnWidth + width - 1) / width; // ceil
        const std::int64_t pictureY = y + textHeight + 10;
        const std::int64_t bottom = pictureY + drawnHeight;
        // Tested before anything is allocated, after every step.
        if (bottom > INT_MAX - margin || pixelLimit < sheetWidth * (bottom + margin))
            throw Failure(Kind::tooLarge);
        step.textBox = {margin, int(y), contentWidth, int(textHeight)};
        step.pictureBox = {(contentWidth - int(drawnWidth)) / 2 + margin, int(pictureY), int(drawnWidth),
                           int(drawnHeight)};
        layout.push_back(std::move(step));
        y = bottom + margin;
    }

    Bitmap sheet;
    try {
        sheet = Bitmap(int(sheetWidth), int(y), {255, 255, 255, 255});
    } catch (const std::bad_alloc&) {
        throw Failure(Kind::tooLarge);
    }
    for (std::size_t i = 0; i < layout.size(); ++i) {
        painter.drawText(layout[i].text, layout[i].textBox, sheet);
        const auto picture = image::decodePng(*steps_[i].png, image::PixelBudget::picture());
        if (!picture)
            throw Failure(Kind::invalidImage);
        const CaptionBox& box = layout[i].pictureBox;
        steppicture::drawOver(steppicture::scaledDown(*picture, box.width, box.height), box.x, box.y, sheet);
    }
    return sheet;
}

} // namespace quillmere

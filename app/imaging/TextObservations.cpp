#include "app/imaging/TextObservations.h"

#include "app/kit/BitmapImage.h"

#include <cmath>

namespace quillmere::TextObservations {

std::optional<std::vector<TextRecognizer::Observation>> of(const QImage& picture,
                                                           TextRecognizer::Correction correction)
{
    const Bitmap bitmap = toBitmap(picture);
    if (bitmap.empty())
        return std::nullopt;
    return TextRecognizer::observe(bitmap, correction);
}

namespace {

// The round trip through fractions leaves whole pixels a hair off, which
// rounding outwards would turn into a pixel more.
double settled(double value)
{
    return std::round(value * 1e6) / 1e6;
}

} // namespace

Rect pixels(const TextRecognizer::NormalizedRect& box, double width, double height)
{
    return makeRect(settled(box.x * width), settled((1 - box.maxY()) * height), settled(box.width * width),
                    settled(box.height * height));
}

} // namespace quillmere::TextObservations

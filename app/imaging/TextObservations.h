#pragma once

#include "core/capture/RectMath.h"
#include "platform/media/TextRecognizer.h"

#include <QImage>

#include <optional>
#include <vector>

// The recogniser's lines of a picture, and the one conversion of its
// normalised boxes (origin bottom-left) into picture pixels (origin top-left).
namespace quillmere::TextObservations {

// None when recognition failed or cannot start.
std::optional<std::vector<TextRecognizer::Observation>> of(const QImage& picture,
                                                           TextRecognizer::Correction correction);

// (minX · W, (1 − maxY) · H, width · W, height · H).
Rect pixels(const TextRecognizer::NormalizedRect& box, double width, double height);

} // namespace quillmere::TextObservations

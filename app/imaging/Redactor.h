#pragma once

#include "core/capture/RectMath.h"
#include "core/capture/SensitiveText.h"
#include "platform/media/TextRecognizer.h"

#include <QImage>

#include <set>
#include <string_view>
#include <vector>

// Finds the private details shown in a picture (addresses, numbers, keys …)
// and where each stands, so that callers can pixelate them. Keeps no state;
// any thread.
namespace quillmere::Redactor {

struct Region {
    SensitiveText::Kind kind = SensitiveText::Kind::email;
    Rect rect; // picture pixels, top-left origin; padded, clipped, whole pixels
    friend bool operator==(const Region&, const Region&) = default;
};

// Reads the picture without language correction; an empty list when nothing
// is found or recognition fails.
std::vector<Region> find(const QImage& picture, const std::set<SensitiveText::Kind>& kinds);

// The regions of lines already read from a picture of that pixel size.
std::vector<Region> regions(const std::vector<TextRecognizer::Observation>& lines,
                            const std::set<SensitiveText::Kind>& kinds, double width, double height);

// Every kind, as the capture and the editor ask for them.
std::set<SensitiveText::Kind> allKinds();

// The box of the bytes [start, end) of a line's text, from measured widths,
// in the line box's own (normalised) coordinates.
TextRecognizer::NormalizedRect estimate(std::size_t start, std::size_t end, std::string_view text,
                                        const TextRecognizer::NormalizedRect& lineBox);

} // namespace quillmere::Redactor

#include "app/imaging/Redactor.h"

#include "app/imaging/MarkText.h"
#include "app/imaging/TextObservations.h"
#include "core/capture/TextGraphemes.h"

#include <algorithm>

namespace quillmere::Redactor {

namespace {

using TextRecognizer::NormalizedRect;
using TextRecognizer::Observation;

// Widths are compared at one reference size of the system font.
constexpr double referencePixels = 20;

double widthOf(std::string_view text)
{
    static const MarkText measurer;
    return text.empty() ? 0 : measurer.size(text, referencePixels, 0).width;
}

Rect padded(const Rect& box, double width, double height)
{
    const double pad = std::max(0.18 * box.height(), 2.0);
    const Rect grown = makeRect(box.minX() - pad, box.minY() - pad, box.width() + 2 * pad, box.height() + 2 * pad);
    return integral(intersection(grown, makeRect(0, 0, width, height)));
}

} // namespace

std::set<SensitiveText::Kind> allKinds()
{
    return {SensitiveText::allCases.begin(), SensitiveText::allCases.end()};
}

NormalizedRect estimate(std::size_t start, std::size_t end, std::string_view text, const NormalizedRect& lineBox)
{
    const double total = std::max(widthOf(text), 1.0);
    const double perChar = total / double(std::max<std::size_t>(graphemeClusters(text).size(), 1));
    const double from = std::max(0.0, widthOf(text.substr(0, start)) - perChar / 2);
    const double to = std::min(widthOf(text.substr(0, end)) + perChar / 2, total);
    return NormalizedRect{lineBox.x + lineBox.width * from / total, lineBox.y, lineBox.width * (to - from) / total,
                          lineBox.height};
}

std::vector<Region> regions(const std::vector<Observation>& lines, const std::set<SensitiveText::Kind>& kinds,
                            double width, double height)
{
    std::vector<Region> found;
    for (const Observation& line : lines) {
        for (const SensitiveText::Match& match : SensitiveText::find(line.text, kinds)) {
            NormalizedRect box = line.boxOf(match.range.start, match.range.end).value_or(line.box);
            const bool partOfLine = match.range.start > 0 || match.range.end < line.text.size();
            if (partOfLine && box.width >= 0.95 * line.box.width)
                box = estimate(match.range.start, match.range.end, line.text, line.box);
            const Rect rect = padded(TextObservations::pixels(box, width, height), width, height);
            if (!isNull(rect))
                found.push_back({match.kind, rect});
        }
    }
    return found;
}

std::vector<Region> find(const QImage& picture, const std::set<SensitiveText::Kind>& kinds)
{
    if (picture.isNull() || kinds.empty())
        return {};
    const auto lines = TextObservations::of(picture, TextRecognizer::Correction::none);
    if (!lines)
        return {};
    return regions(*lines, kinds, picture.width(), picture.height());
}

} // namespace quillmere::Redactor

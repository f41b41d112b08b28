#include "core/capture/Annotation.h"
#include "core/capture/TextMeasurer.h"
#include "core/support/Graphemes.h"

#include <algorithm>
#include <cmath>

// Where the new words of a retyped line go, where the unchanged rest of the
// line follows them, and which area is painted over with the line's fill.
namespace quillmere {

using Retext = Annotation::Retext;

bool Retext::boxesMatch() const
{
    return !utf8::exceedsGraphemes(original, chars.size()) && utf8::graphemes(original).size() == chars.size();
}

TextPatch::Unchanged Retext::unchanged() const
{
    if (!boxesMatch())
        return {};
    return TextPatch::unchanged(original, text);
}

double Retext::size() const
{
    return fittedSize.value_or(fontSize);
}

std::string Retext::inserted() const
{
    const auto kept = unchanged();
    const auto characters = utf8::graphemes(text);
    const std::size_t end = characters.size() - std::min(kept.suffix, characters.size());
    std::string words;
    for (std::size_t i = std::min(kept.prefix, end); i < end; ++i)
        words += characters[i];
    return words;
}

Retext::Span Retext::span() const
{
    if (chars.empty() || !boxesMatch())
        return {line.minX(), maxX(line)};
    const auto kept = unchanged();
    const std::size_t end = chars.size() - kept.suffix;
    if (end == kept.prefix) {
        const double at = kept.prefix == 0 ? chars[0].minX() : maxX(chars[kept.prefix - 1]);
        return {at, at};
    }
    return {chars[kept.prefix].minX(), maxX(chars[end - 1])};
}

Rect Retext::textRect(const TextMeasurer& measurer) const
{
    const std::string words = inserted();
    const double s = size();
    const Size measured = measurer.size(words, s, weight);
    const auto extent = measurer.extent(s, weight);
    const double x = span().start + offset.dx;
    const double y = midY(line) - 0.5 * (extent.ascender - extent.descender) - 0.06 * s + offset.dy;
    return makeRect(x, y, words.empty() ? 0 : measured.width, measured.height);
}

std::optional<Rect> Retext::tailArea() const
{
    if (!boxesMatch() || unchanged().suffix == 0)
        return std::nullopt;
    const double start = span().end;
    return integral(makeRect(start, cover.minY(), std::max(maxX(cover) - start, 0.0), cover.height()));
}

Point Retext::tailOrigin(const TextMeasurer& measurer) const
{
    const double x = inserted().empty() ? span().start + offset.dx : maxX(textRect(measurer));
    const auto tail = tailArea();
    return {x, (tail ? tail->minY() : cover.minY()) + offset.dy};
}

Rect Retext::paintedCover(const TextMeasurer& measurer) const
{
    const double margin = std::max(0.04 * line.height(), 1.0);
    const double left = span().start - margin;
    double right = maxX(cover);
    if (!inserted().empty())
        right = std::max(right, maxX(textRect(measurer)) + 0.15 * line.height());
    if (const auto tail = tailArea())
        right = std::max(right, tailOrigin(measurer).x + tail->width());
    return makeRect(left, cover.minY(), std::max(right - left, 0.0), cover.height());
}

} // namespace quillmere

#include "app/imaging/TextLines.h"

#include "app/imaging/MarkText.h"
#include "core/capture/ScreenshotTranslation.h"
#include "core/capture/TextGraphemes.h"
#include "core/capture/TextMeasurer.h"
#include "core/capture/TextPatch.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace quillmere::TextLines {

namespace {

constexpr double referencePixels = 20;
constexpr double translationPixels = 24;

const MarkText& measurer()
{
    static const MarkText text;
    return text;
}

Rect toRect(const PixelRect& box)
{
    return makeRect(box.x, box.y, box.width, box.height);
}

Rect pictureRect(const QImage& picture)
{
    return makeRect(0, 0, picture.width(), picture.height());
}

Rect grown(const Rect& rect, double dx, double dy)
{
    return makeRect(rect.minX() - dx, rect.minY() - dy, rect.width() + 2 * dx, rect.height() + 2 * dy);
}

Rect united(const std::vector<Rect>& boxes, std::size_t from, std::size_t to)
{
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (std::size_t i = from; i < to; ++i) {
        x0 = std::min(x0, boxes[i].minX());
        y0 = std::min(y0, boxes[i].minY());
        x1 = std::max(x1, maxX(boxes[i]));
        y1 = std::max(y1, maxY(boxes[i]));
    }
    return from < to ? makeRect(x0, y0, x1 - x0, y1 - y0) : nullRect();
}

std::size_t visibleCount(const std::vector<std::string>& characters, std::size_t from, std::size_t to)
{
    std::size_t count = 0;
    for (std::size_t i = from; i < to; ++i)
        count += isWhitespaceCharacter(characters[i]) ? 0 : 1;
    return count;
}

// Ink pixels in one column of the copy over the line's rows; a column
// outside the copy counts as endless.
double inkInColumn(long x, const Rect& line, const Pixels& pixels, const std::array<int, 3>& fill,
                   const std::array<int, 3>& ink)
{
    const long column = long(double(x) - pixels.origin.x);
    if (column < 0 || column >= pixels.width)
        return std::numeric_limits<double>::infinity();
    const long top = std::max(0L, long(line.minY() - pixels.origin.y));
    const long bottom = std::min(long(pixels.height), long(std::ceil(maxY(line) - pixels.origin.y)));
    double count = 0;
    for (long row = top; row < bottom; ++row)
        count += Pixels::isInk(pixels.bytes.data() + (std::size_t(row) * pixels.width + column) * 4, fill, ink) ? 1 : 0;
    return count;
}

} // namespace

std::vector<Rect> cutsOnGaps(std::vector<Rect> boxes, const Rect& line, const Pixels& pixels, const Colors& colors)
{
    if (boxes.size() < 2)
        return boxes;
    const double pad = std::max(0.2 * line.height(), 2.0);
    const auto fill = Pixels::components(colors.fill);
    const auto ink = Pixels::components(colors.ink);
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
        Rect& a = boxes[i];
        Rect& b = boxes[i + 1];
        const double gapMid = (maxX(a) + b.minX()) / 2;
        const long lo = long(std::ceil(std::max(midX(a), std::min(b.minX(), maxX(a)) - pad)));
        const long hi = long(std::floor(std::min(midX(b), std::max(maxX(a), b.minX()) + pad)));
        if (hi < lo)
            continue;
        long best = std::lround(gapMid);
        double fewest = std::numeric_limits<double>::infinity();
        for (long x = lo; x <= hi; ++x) {
            const double count = inkInColumn(x, line, pixels, fill, ink);
            if (count < fewest || (count == fewest && std::abs(x - gapMid) < std::abs(best - gapMid))) {
                best = x;
                fewest = count;
            }
        }
        const double cut = double(best);
        a = makeRect(a.minX(), a.minY(), std::max(0.0, cut - a.minX()), a.height());
        b = makeRect(cut, b.minY(), std::max(0.0, maxX(b) - cut), b.height());
    }
    return boxes;
}

Annotation::Retext patch(const ScreenshotLine& line, const QImage& picture)
{
    const Rect box = toRect(line.rect);
    const double h = box.height();
    const double pad = std::max(0.2 * h, 2.0);
    const Rect cover = integral(intersection(grown(box, pad, pad), pictureRect(picture)));
    const Colors colors = sample(cover, picture);

    const double w20 = measurer().size(line.text, referencePixels, FontWeight::regular).width;
    const double cap = 0.82 * h;
    double size = std::max(cap, 1.0);
    if (w20 > 0 && box.width() > 0) {
        size = std::min(std::max(box.width() * referencePixels / w20, 0.7 * cap), 1.25 * cap);
        if (!(size >= 1))
            size = 1;
    }

    std::vector<Rect> chars;
    for (const PixelRect& character : line.chars)
        chars.push_back(toRect(character));
    if (const auto pixels = Pixels::of(cover, picture))
        chars = cutsOnGaps(std::move(chars), box, *pixels, colors);

    Annotation::Retext retext;
    retext.line = box;
    retext.cover = cover;
    retext.chars = std::move(chars);
    retext.original = line.text;
    retext.text = line.text;
    retext.fontSize = size;
    retext.fill = colors.fill;
    retext.ink = colors.ink;
    retext.weight = FontWeight::regular;
    return retext;
}

Annotation::Retext fit(const Annotation::Retext& retext, const QImage& picture)
{
    Annotation::Retext result = retext;
    const std::vector<std::string> characters = graphemeClusters(retext.original);
    const std::size_t count = characters.size();
    const bool aligned = retext.chars.size() == count;
    const bool nonEmpty = !retext.original.empty();
    const Rect& line = retext.line;

    const auto kept = aligned ? TextPatch::unchanged(retext.original, retext.text) : TextPatch::Unchanged{};
    std::size_t start = std::min(kept.prefix, count);
    std::size_t end = count - std::min(kept.suffix, count - start);
    if (aligned && nonEmpty) {
        // At least three letters to measure: one more on the left, then the right, …
        bool left = true;
        while (visibleCount(characters, start, end) < 3 && (start > 0 || end < count)) {
            if ((left && start > 0) || end == count)
                --start;
            else
                ++end;
            left = !left;
        }
    }

    const auto span = retext.span();
    Rect around = makeRect(span.start, retext.cover.minY(), span.end - span.start, retext.cover.height());
    if (aligned && nonEmpty && span.end - span.start < 0.5 * line.height() && start < end) {
        const Rect words = united(retext.chars, start, end);
        around = makeRect(words.minX(), retext.cover.minY(), words.width(), retext.cover.height());
    }
    const double margin = std::max(0.15 * line.height(), 2.0);
    around = integral(intersection(grown(around, margin, 0), pictureRect(picture)));
    const Colors colors = sample(around, picture);
    result.fill = colors.fill;
    if (!retext.inkChosen)
        result.ink = colors.ink;

    if (!(start < end && aligned && nonEmpty && visibleCount(characters, start, end) >= 2))
        return result;
    std::string words;
    for (std::size_t i = start; i < end; ++i)
        words += characters[i];
    const Rect letters = united(retext.chars, start, end);
    const Rect measured = integral(makeRect(letters.minX(), line.minY(), letters.width(), line.height()));
    if (measured.width() < 2)
        return result;
    const auto copy = Pixels::of(intersection(measured, pictureRect(picture)), picture);
    if (!copy)
        return result;
    const double target = copy->inkShare(colors.fill, colors.ink);

    std::optional<std::pair<double, double>> best; // weight, size
    double closest = std::numeric_limits<double>::infinity();
    for (const double weight : weights) {
        const double w20 = measurer().size(words, referencePixels, weight).width;
        if (!(w20 > 0))
            continue;
        const double size =
            std::min(std::max(measured.width() * referencePixels / w20, 0.3 * line.height()), 1.1 * line.height());
        const double difference = std::abs(inkShare(words, size, weight, measured.height()) - target);
        if (!best || difference < closest) {
            best = std::pair(weight, size);
            closest = difference;
        }
    }
    if (best) {
        result.weight = best->first;
        result.fittedSize = best->second;
    }
    return result;
}

std::optional<QImage> translated(const QImage& picture, const std::vector<ScreenshotLine>& lines,
                                 const std::map<int, std::string>& replacements)
{
    QImage canvas = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const Rect whole = pictureRect(picture);
    for (const auto& [index, text] : replacements) {
        if (index < 0 || index >= int(lines.size()) || lines[std::size_t(index)].rect.isEmpty())
            continue;
        const Rect r = intersection(integral(toRect(lines[std::size_t(index)].rect)), whole);
        if (isEmpty(r))
            continue;
        const Colors colors = sample(intersection(grown(r, 2, 2), whole), picture);
        const Size measured = measurer().size(text, translationPixels, FontWeight::regular);
        const double size = ScreenshotTranslation::fontSize({r.minX(), r.minY(), r.width(), r.height()}, measured,
                                                            translationPixels);
        const QRectF area(r.minX(), r.minY(), r.width(), r.height());
        painter.save();
        painter.setClipRect(area);
        const auto fill = Pixels::components(colors.fill);
        const auto ink = Pixels::components(colors.ink);
        painter.fillRect(area, QColor(fill[0], fill[1], fill[2]));
        const double height = measurer().size(text, size, FontWeight::regular).height;
        measurer().draw(painter, text, QPointF(r.minX(), midY(r) - height / 2), size, FontWeight::regular,
                        QColor(ink[0], ink[1], ink[2]), area);
        painter.restore();
    }
    painter.end();
    return canvas;
}

} // namespace quillmere::TextLines

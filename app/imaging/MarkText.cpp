#include "app/imaging/MarkText.h"

#include "platform/desktop/SystemFont.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

namespace SystemFont = desktop::SystemFont;

// Glyphs are rasterised up to this size; larger text is this size scaled up,
// which keeps the rasteriser's fixed-point coordinates in range.
constexpr double kLargestDrawn = 1024;
// Longer lines are measured and laid out in pieces of about this many UTF-16
// units, cut between characters: the text engine's fixed-point positions
// overflow past some 33 million pixels, and only pieces that show are laid out.
constexpr qsizetype kPiece = 256;

std::vector<QString> piecesOf(const QString& line)
{
    if (line.size() <= kPiece)
        return {line};
    std::vector<QString> pieces;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    qsizetype start = 0;
    while (start < line.size()) {
        qsizetype end = std::min(start + kPiece, line.size());
        if (end < line.size()) {
            characters.setPosition(end);
            if (!characters.isAtBoundary()) {
                const qsizetype back = characters.toPreviousBoundary();
                if (back > start) {
                    end = back;
                } else {
                    characters.setPosition(end);
                    const qsizetype next = characters.toNextBoundary();
                    end = next > start ? next : line.size();
                }
            }
        }
        pieces.push_back(line.mid(start, end - start));
        start = end;
    }
    return pieces;
}

} // namespace

Size MarkText::Prepared::size() const
{
    double width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    return {width * scale, static_cast<double>(lines.size()) * lineSpacing};
}

QFont MarkText::Prepared::font() const
{
    return SystemFont::font(drawn, weight);
}

std::optional<MarkText::Prepared> MarkText::prepare(std::string_view text, double pixels, double weight) const
{
    if (text.empty() || !(pixels > 0) || !std::isfinite(pixels))
        return std::nullopt;
    const double drawn = std::min(pixels, kLargestDrawn);
    Prepared prepared;
    prepared.drawn = drawn;
    prepared.weight = weight;
    prepared.scale = pixels / drawn;
    const QFontMetricsF metrics(prepared.font(), &SystemFont::referenceDevice());
    prepared.lineSpacing = metrics.lineSpacing() * prepared.scale;
    prepared.ascent = metrics.ascent() * prepared.scale;

    const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (QString line : all.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        Prepared::Line measured;
        for (QString& piece : piecesOf(line)) {
            if (piece.isEmpty())
                continue;
            const double width = metrics.horizontalAdvance(piece);
            measured.pieces.push_back({std::move(piece), measured.width, width});
            measured.width += width;
        }
        prepared.lines.push_back(std::move(measured));
    }
    return prepared;
}

Size MarkText::size(std::string_view text, double pixels, double weight) const
{
    const auto prepared = prepare(text, pixels, weight);
    return prepared ? prepared->size() : Size{0, 0};
}

TextMeasurer::Extent MarkText::extent(double pixels, double weight) const
{
    if (!(pixels > 0) || !std::isfinite(pixels))
        return {};
    const double drawn = std::min(pixels, kLargestDrawn);
    const QFontMetricsF metrics(SystemFont::font(drawn, weight), &SystemFont::referenceDevice());
    const double k = pixels / drawn;
    return {metrics.ascent() * k, -metrics.descent() * k};
}

void MarkText::draw(QPainter& painter, std::string_view text, QPointF origin, double pixels, double weight,
                    const QColor& color, const QRectF& visible) const
{
    if (const auto prepared = prepare(text, pixels, weight))
        draw(painter, *prepared, origin, color, visible);
}

void MarkText::draw(QPainter& painter, const Prepared& text, QPointF origin, const QColor& color,
                    const QRectF& visible) const
{
    const double k = text.scale;
    const double spacing = text.lineSpacing;
    if (!(spacing > 0))
        return;
    // Ink may reach beyond the advance box (accents, wide glyphs): one em.
    const QFont font = text.font();
    const double em = text.drawn * k;
    const double top = visible.top() - em, bottom = visible.bottom() + em;
    const double left = visible.left() - em, right = visible.right() + em;
    // The first line that can show, found without walking the ones above it.
    const double above = std::clamp(std::floor((top - origin.y()) / spacing) - 1, 0.0, static_cast<double>(text.lines.size()));

    painter.save();
    painter.setPen(color);
    for (auto i = static_cast<std::size_t>(above); i < text.lines.size(); ++i) {
        const double lineTop = origin.y() + static_cast<double>(i) * spacing;
        if (lineTop > bottom)
            break;
        if (lineTop + spacing < top)
            continue;
        for (const Prepared::Piece& piece : text.lines[i].pieces) {
            const double x = origin.x() + piece.x * k;
            if (x > right)
                break;
            if (x + piece.width * k < left)
                continue;
            QTextLayout layout(piece.text, font, const_cast<QPaintDevice*>(&desktop::SystemFont::referenceDevice()));
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            if (line.isValid())
                line.setNumColumns(static_cast<int>(piece.text.size()));
            layout.endLayout();
            if (!line.isValid())
                continue;
            painter.save();
            painter.translate(x, lineTop);
            painter.scale(k, k);
            for (const QGlyphRun& run : line.glyphRuns())
                painter.drawGlyphRun(QPointF(0, 0), run);
            painter.restore();
        }
    }
    painter.restore();
}

} // namespace quillmere

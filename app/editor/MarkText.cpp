#include "app/editor/MarkText.h"

#include "platform/desktop/SystemFont.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

namespace SystemFont = desktop::SystemFont;

// Glyphs are rasterised up to this size; larger text is this size scaled up,
// which keeps the rasteriser's fixed-point coordinates in range.
constexpr double kLargestDrawn = 1024;

struct Face {
    QFont font;    // for the 72-dpi reference device: points are pixels
    double scale;  // from the drawn size to the asked size
};

std::optional<Face> faceFor(double pixels, double weight)
{
    if (!(pixels > 0) || !std::isfinite(pixels))
        return std::nullopt;
    const double drawn = std::min(pixels, kLargestDrawn);
    return Face{SystemFont::font(drawn, weight), pixels / drawn};
}

QStringList linesOf(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

} // namespace

Size MarkText::size(std::string_view text, double pixels, double weight) const
{
    const auto face = faceFor(pixels, weight);
    if (!face || text.empty())
        return {0, 0};
    const QFontMetricsF metrics(face->font, &SystemFont::referenceDevice());
    const QStringList lines = linesOf(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    double width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {width * face->scale, static_cast<double>(lines.size()) * metrics.lineSpacing() * face->scale};
}

TextMeasurer::Extent MarkText::extent(double pixels, double weight) const
{
    const auto face = faceFor(pixels, weight);
    if (!face)
        return {};
    const QFontMetricsF metrics(face->font, &SystemFont::referenceDevice());
    return {metrics.ascent() * face->scale, -metrics.descent() * face->scale};
}

double MarkText::lineHeight(double pixels, double weight) const
{
    const auto face = faceFor(pixels, weight);
    if (!face)
        return 0;
    return QFontMetricsF(face->font, &SystemFont::referenceDevice()).lineSpacing() * face->scale;
}

void MarkText::draw(QPainter& painter, const QString& text, QPointF origin, double pixels, double weight,
                    const QColor& color, const QRectF& visible) const
{
    const auto face = faceFor(pixels, weight);
    if (!face || text.isEmpty())
        return;
    const double k = face->scale;
    const double em = face->font.pointSizeF();
    const double spacing = QFontMetricsF(face->font, &SystemFont::referenceDevice()).lineSpacing() * k;
    // Ink may reach beyond the advance box (accents, italics, wide glyphs).
    const double overhang = pixels;
    const double top = visible.top() - overhang, bottom = visible.bottom() + overhang;
    // Visible span in the drawn size's layout coordinates.
    const double from = (visible.left() - overhang - origin.x()) / k;
    const double to = (visible.right() + overhang - origin.x()) / k;

    const QStringList lines = linesOf(text);
    if (!(spacing > 0))
        return;
    // The first line that can show, found without walking the ones above it.
    const double above = std::clamp(std::floor((top - origin.y()) / spacing) - 1, 0.0, static_cast<double>(lines.size()));
    const auto first = static_cast<qsizetype>(above);
    painter.save();
    painter.setPen(color);
    for (qsizetype i = first; i < lines.size(); ++i) {
        const double lineTop = origin.y() + static_cast<double>(i) * spacing;
        if (lineTop > bottom)
            break;
        if (lineTop + spacing < top || lines[i].isEmpty())
            continue;

        QTextLayout layout(lines[i], face->font, const_cast<QPaintDevice*>(&SystemFont::referenceDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setNumColumns(static_cast<int>(lines[i].size()));
        layout.endLayout();
        if (!line.isValid())
            continue;

        painter.save();
        painter.translate(origin.x(), lineTop);
        painter.scale(k, k);
        const bool whole = from <= -em && line.naturalTextWidth() + em <= to;
        for (QGlyphRun run : line.glyphRuns()) {
            if (!whole) {
                const QList<quint32> indexes = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                QList<quint32> keptIndexes;
                QList<QPointF> keptPositions;
                for (qsizetype g = 0; g < positions.size(); ++g) {
                    if (positions[g].x() + em >= from && positions[g].x() - em <= to) {
                        keptIndexes.push_back(indexes[g]);
                        keptPositions.push_back(positions[g]);
                    }
                }
                if (keptIndexes.isEmpty())
                    continue;
                run.setGlyphIndexes(keptIndexes);
                run.setPositions(keptPositions);
            }
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
        painter.restore();
    }
    painter.restore();
}

} // namespace quillmere

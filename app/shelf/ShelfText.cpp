#include "app/shelf/ShelfText.h"

#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/SystemFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace quillmere::shelftext {

namespace {

struct Laid {
    std::vector<QString> lines;
    double lineHeight = 0;
};

Laid lay(const QString& text, const QFont& font, double width, int maxLines, bool middle)
{
    Laid laid;
    const QFontMetricsF metrics(font);
    laid.lineHeight = metrics.height();
    if (maxLines <= 0)
        return laid;
    QString flat = text;
    flat.replace(QChar('\t'), QChar(' '));
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> spans;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    const bool cut = int(spans.size()) > maxLines;
    for (int i = 0; i < int(spans.size()) && i < maxLines; ++i) {
        QString part = flat.mid(spans[i].first, spans[i].second);
        if (part.endsWith(QChar::LineSeparator) || part.endsWith('\n'))
            part.chop(1);
        if (cut && i == maxLines - 1)
            part = metrics.elidedText(flat.mid(spans[i].first), middle ? Qt::ElideMiddle : Qt::ElideRight, width);
        laid.lines.push_back(part);
    }
    return laid;
}

} // namespace

QFont font(double points, double weight, const QPaintDevice* device)
{
    return desktop::SystemFont::font(points, weight, device);
}

QFont mono(double points, double weight, const QPaintDevice* device)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont base = font(points, weight, device);
    f.setPointSizeF(base.pointSizeF());
    f.setWeight(base.weight());
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double paintLines(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour,
                  int maxLines, bool middle)
{
    const Laid laid = lay(text, font, rect.width(), maxLines, middle);
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    const double ascent = QFontMetricsF(font).ascent();
    double y = rect.top();
    for (const QString& line : laid.lines) {
        painter.drawText(QPointF(rect.left(), y + ascent), line);
        y += laid.lineHeight;
    }
    painter.restore();
    return y - rect.top();
}

QColor withAlpha(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

namespace {

void drawSymbol(QPainter& painter, const QPixmap& pixmap, const QRectF& box, double degrees)
{
    painter.save();
    painter.translate(box.center());
    painter.rotate(degrees);
    painter.drawPixmap(QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height()), pixmap, pixmap.rect());
    painter.restore();
}

double ratioOf(const QPainter& painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

} // namespace

void paintSymbol(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour, double degrees)
{
    drawSymbol(painter, desktop::symbolPixmap(name, box.width(), colour, ratioOf(painter)), box, degrees);
}

void SymbolCache::paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour,
                        double degrees)
{
    const double ratio = ratioOf(painter);
    const QRgb rgba = colour.rgba();
    auto found = std::ranges::find_if(entries_, [&](const Entry& e) {
        return e.name == name && e.points == box.width() && e.colour == rgba && e.ratio == ratio;
    });
    if (found == entries_.end()) {
        // A view draws a handful; a view whose looks keep changing starts over.
        if (entries_.size() >= 16)
            entries_.clear();
        entries_.push_back({std::string(name), box.width(), rgba, ratio, desktop::symbolPixmap(name, box.width(), colour, ratio)});
        found = entries_.end() - 1;
    }
    drawSymbol(painter, found->pixmap, box, degrees);
}

double linesHeight(const QString& text, const QFont& font, double width, int maxLines)
{
    const Laid laid = lay(text, font, width, maxLines, false);
    return laid.lineHeight * double(laid.lines.size());
}

double paintLine(QPainter& painter, QPointF topLeft, double width, const QString& text, const QFont& font,
                 const QColor& colour)
{
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), shown);
    painter.restore();
    return metrics.horizontalAdvance(shown);
}

} // namespace quillmere::shelftext

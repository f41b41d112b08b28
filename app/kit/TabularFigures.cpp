#include "app/kit/TabularFigures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace tabularFigures {

namespace {

bool isFigure(QChar character)
{
    return character >= u'0' && character <= u'9';
}

double figureWidth(const QFontMetricsF& metrics)
{
    double widest = 0;
    for (char16_t figure = u'0'; figure <= u'9'; ++figure)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(figure)));
    return widest;
}

// Walks the text as runs of words, kerned as the font sets them, and single
// figures, each in a cell of one width.
template <class Visit>
double walk(const QFontMetricsF& metrics, const QString& text, Visit&& visit)
{
    const double cell = figureWidth(metrics);
    double x = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        if (isFigure(text[start])) {
            const QString figure = text.mid(start, 1);
            visit(figure, x + (cell - metrics.horizontalAdvance(figure)) / 2);
            x += cell;
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && !isFigure(text[end]))
            ++end;
        const QString run = text.mid(start, end - start);
        visit(run, x);
        x += metrics.horizontalAdvance(run);
        start = end;
    }
    return x;
}

} // namespace

double width(const QFontMetricsF& metrics, const QString& text)
{
    return walk(metrics, text, [](const QString&, double) {});
}

void draw(QPainter& painter, QPointF origin, const QString& text)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    walk(metrics, text, [&](const QString& piece, double x) { painter.drawText(origin + QPointF(x, 0), piece); });
}

} // namespace tabularFigures

QSize TabularLabel::sizeHint() const
{
    const QFontMetricsF metrics(font(), this);
    const QMargins margins = contentsMargins();
    const int frame = 2 * margin();
    return QSize(int(std::ceil(tabularFigures::width(metrics, text()))) + margins.left() + margins.right() + frame,
                 int(std::ceil(metrics.height())) + margins.top() + margins.bottom() + frame);
}

QSize TabularLabel::minimumSizeHint() const
{
    return sizeHint();
}

void TabularLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRectF area = QRectF(contentsRect()).adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetricsF metrics(font(), this);
    const double textWidth = tabularFigures::width(metrics, text());
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    double x = area.left();
    if (align & Qt::AlignRight)
        x = area.right() - textWidth;
    else if (align & Qt::AlignHCenter)
        x = area.center().x() - textWidth / 2;
    double top = area.top() + (area.height() - metrics.height()) / 2;
    if (align & Qt::AlignTop)
        top = area.top();
    else if (align & Qt::AlignBottom)
        top = area.bottom() - metrics.height();
    tabularFigures::draw(painter, QPointF(x, top + metrics.ascent()), text());
}

} // namespace quillmere

#pragma once

#include <QLabel>
#include <QPointF>
#include <QString>

class QFontMetricsF;
class QPainter;

namespace quillmere {

// Text set with figures of one width: each digit takes the advance of the
// font's widest digit, centred in it, so a number that changes does not
// move the words beside it. (Qt 6.4 cannot ask a font for its own tabular
// figures, and the system face's digits differ in width.)
namespace tabularFigures {

double width(const QFontMetricsF& metrics, const QString& text);
// With the painter's font and pen; the baseline starts at `origin`.
void draw(QPainter& painter, QPointF origin, const QString& text);

} // namespace tabularFigures

// A one-line label whose figures keep one width; otherwise a plain label.
class TabularLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillmere

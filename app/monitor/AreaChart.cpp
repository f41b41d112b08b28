#include "app/monitor/AreaChart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillmere {

namespace {
constexpr int slotCount = 60;
}

AreaChart::AreaChart(QColor tint, bool filled, QWidget* parent)
    : QWidget(parent)
    , tint_(tint)
    , filled_(filled)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AreaChart::setValues(std::vector<double> values, double ceiling)
{
    if (values == values_ && ceiling == ceiling_)
        return;
    values_ = std::move(values);
    ceiling_ = ceiling;
    update();
}

std::vector<QPointF> AreaChart::points(const std::vector<double>& values, double ceiling, QSizeF size)
{
    const double top = std::max(ceiling, 1e-9);
    const auto n = static_cast<int>(values.size());
    std::vector<QPointF> found;
    found.reserve(values.size());
    for (int i = 0; i < n; ++i) {
        const double slot = slotCount - n + i;
        const double share = std::clamp(values[static_cast<std::size_t>(i)] / top, 0.0, 1.0);
        found.emplace_back(slot * size.width() / (slotCount - 1), size.height() - 1 - share * size.height() * 0.92);
    }
    return found;
}

void AreaChart::paintEvent(QPaintEvent*)
{
    const auto found = points(values_, ceiling_, size());
    if (found.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath line(found.front());
    for (std::size_t i = 1; i < found.size(); ++i)
        line.lineTo(found[i]);

    if (filled_ && found.size() >= 2) {
        QPainterPath area(QPointF(found.front().x(), height()));
        for (const auto& point : found)
            area.lineTo(point);
        area.lineTo(QPointF(found.back().x(), height()));
        area.closeSubpath();
        QLinearGradient fade(0, 0, 0, height());
        QColor top = tint_;
        top.setAlphaF(0.35f);
        QColor bottom = tint_;
        bottom.setAlphaF(0.03f);
        fade.setColorAt(0, top);
        fade.setColorAt(1, bottom);
        painter.fillPath(area, fade);
    }
    QPen pen(tint_, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.strokePath(line, pen);
}

} // namespace quillmere

#include "app/monitor/MemoryBar.h"

#include "app/base/L.h"
#include "app/monitor/MonitorColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillmere {

MemoryBar::MemoryBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(8);
}

void MemoryBar::setMemory(const SystemStats::Memory& memory)
{
    memory_ = memory;
    setToolTip(L("App %@ \u00B7 Wired %@ \u00B7 Compressed %@", SystemStats::bytes(memory.app),
                 SystemStats::bytes(memory.wired), SystemStats::bytes(memory.compressed)));
    update();
}

std::array<double, 3> MemoryBar::segmentWidths(const SystemStats::Memory& memory, double width)
{
    const double total = std::max(static_cast<double>(memory.total), 1.0);
    return {width * static_cast<double>(memory.app) / total, width * static_cast<double>(memory.wired) / total,
            width * static_cast<double>(memory.compressed) / total};
}

void MemoryBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 3, 3);
    painter.setClipPath(clip);
    QColor track = palette().color(QPalette::WindowText);
    track.setAlphaF(0.08f);
    painter.fillRect(rect(), track);

    const auto widths = segmentWidths(memory_, width());
    const QColor colors[3] = {monitorColors::purple, monitorColors::orange, monitorColors::yellow};
    double x = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (widths[i] <= 0)
            continue;
        painter.fillRect(QRectF(x, 0, widths[i], height()), colors[i]);
        x += widths[i] + 1;
    }
}

} // namespace quillmere

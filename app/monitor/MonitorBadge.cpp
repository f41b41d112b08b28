#include "app/monitor/MonitorBadge.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/monitor/SystemMonitor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quillmere::MonitorBadge {

namespace {

constexpr double cellGap = 8;
constexpr double margin = 1;
constexpr double graphWidth = 20;
constexpr double graphSpace = 3;
constexpr double graphHeight = 16;
constexpr double graphBottom = 3;
constexpr int bars = 10;
constexpr std::size_t keptValues = 12;

QFont labelFont()
{
    QFont font;
    font.setPixelSize(8);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont valueFont()
{
    QFont font;
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    return font;
}

std::string cpuPercent(const SystemMonitor& monitor)
{
    return SystemStats::percent(monitor.cpu().total());
}

// Draws a line of text whose line box has its bottom `bottom` points above
// the picture's bottom edge.
void drawLine(QPainter& painter, const QFont& font, const QColor& color, double x, double bottom, const std::string& text)
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(x, height - bottom - metrics.descent()), QString::fromStdString(text));
}

} // namespace

std::vector<Cell> cells(const SystemMonitor& monitor, const Preferences& preferences, Localization& localization)
{
    std::vector<Cell> made;
    if (preferences.monitorCPU()) {
        const auto& values = monitor.cpuHistory().values();
        const auto from = values.size() > keptValues ? values.end() - keptValues : values.begin();
        made.push_back({"CPU", cpuPercent(monitor), std::vector<double>(from, values.end())});
    }
    if (preferences.monitorMemory() && monitor.memory()) {
        const auto& memory = *monitor.memory();
        const double share = memory.total == 0 ? 0 : static_cast<double>(memory.used) / static_cast<double>(memory.total);
        made.push_back({"MEM", SystemStats::percent(std::min(share, 1.0)), std::nullopt});
    }
    if (preferences.monitorNetwork()) {
        made.push_back({"\u2191 " + SystemStats::compactRate(monitor.network().up),
                        "\u2193 " + SystemStats::compactRate(monitor.network().down), std::nullopt});
    }
    if (preferences.monitorBattery() && monitor.battery()) {
        const auto& battery = *monitor.battery();
        const char* label = battery.charging ? "\u26A1\uFE0EBAT" : "BAT";
        made.push_back({localizedString(localization, label, {}).toStdString(), std::to_string(battery.percent) + "%",
                        std::nullopt});
    }
    if (made.empty())
        made.push_back({"CPU", cpuPercent(monitor), std::nullopt});
    return made;
}

double cellWidth(const Cell& cell)
{
    const double label = QFontMetricsF(labelFont()).horizontalAdvance(QString::fromStdString(cell.label));
    const double value = QFontMetricsF(valueFont()).horizontalAdvance(QString::fromStdString(cell.value));
    return std::ceil(std::max(label, value)) + (cell.graph ? graphWidth + graphSpace : 0);
}

double width(const std::vector<Cell>& cells)
{
    double total = 2 * margin + cellGap * static_cast<double>(cells.empty() ? 0 : cells.size() - 1);
    for (const auto& cell : cells)
        total += cellWidth(cell);
    return total;
}

std::vector<double> barHeights(const std::vector<double>& graph)
{
    std::vector<double> values(bars, 0.0);
    values.insert(values.end(), graph.begin(), graph.end());
    values.erase(values.begin(), values.end() - bars);
    std::vector<double> heights;
    for (const double v : values) {
        if (v <= 0)
            heights.push_back(1);
        else if (v > 1)
            heights.push_back(graphHeight);
        else
            heights.push_back(std::max(graphHeight * v, 1.0));
    }
    return heights;
}

QImage draw(const std::vector<Cell>& cells, double devicePixelRatio)
{
    std::vector<double> widths;
    for (const auto& cell : cells)
        widths.push_back(cellWidth(cell));
    const double pictureWidth = width(cells);
    QImage picture(static_cast<int>(std::ceil(pictureWidth * devicePixelRatio)),
                   static_cast<int>(std::ceil(height * devicePixelRatio)), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor labelColor(0, 0, 0, 191);
    double x = margin;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        double column = x;
        if (cell.graph) {
            // Drawn y-down: a rectangle `graphBottom` above the bottom edge.
            QPainterPath well;
            well.addRoundedRect(QRectF(x, height - graphBottom - graphHeight, graphWidth, graphHeight), 2, 2);
            painter.fillPath(well, QColor(0, 0, 0, 46));
            const auto heights = barHeights(*cell.graph);
            for (int j = 0; j < bars; ++j) {
                const double barHeight = heights[static_cast<std::size_t>(j)];
                painter.fillRect(QRectF(x + 0.25 + 2.0 * j, height - graphBottom - barHeight, 1.5, barHeight), Qt::black);
            }
            column = x + graphWidth + graphSpace;
        }
        drawLine(painter, labelFont(), labelColor, column, 11.5, cell.label);
        drawLine(painter, valueFont(), Qt::black, column, 0.5, cell.value);
        x += widths[i] + cellGap;
    }
    return picture;
}

QImage image(const SystemMonitor& monitor, const Preferences& preferences, double devicePixelRatio)
{
    return image(monitor, preferences, Localization::shared(), devicePixelRatio);
}

QImage image(const SystemMonitor& monitor, const Preferences& preferences, Localization& localization,
             double devicePixelRatio)
{
    return draw(cells(monitor, preferences, localization), devicePixelRatio);
}

std::string spoken(const SystemMonitor& monitor)
{
    static constexpr std::string_view dot = " \u00B7 ";
    std::string text = "CPU " + cpuPercent(monitor);
    if (const auto& memory = monitor.memory()) {
        text += dot;
        text += "memory " + SystemStats::bytes(memory->used) + " of " + SystemStats::bytes(memory->total);
    }
    text += dot;
    text += "down " + SystemStats::rate(monitor.network().down) + ", up " + SystemStats::rate(monitor.network().up);
    if (const auto& battery = monitor.battery()) {
        text += dot;
        text += "battery " + battery->summary();
    }
    return text;
}

} // namespace quillmere::MonitorBadge

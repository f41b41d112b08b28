#pragma once

#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace quillmere {

class Localization;
class Preferences;
class SystemMonitor;

// The monitor's menu bar picture: one to four readings side by side, each a
// small label over a value, the CPU with a bar graph; and the same readings
// as one line of English text for the tool tip and for screen readers.
namespace MonitorBadge {

// Height of the picture in points.
inline constexpr double height = 22;

struct Cell {
    std::string label;
    std::string value;
    // CPU loads, 0 to 1, oldest first; drawn as bars left of the text.
    std::optional<std::vector<double>> graph;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The cells the four readout settings choose, in the badge's order; never empty.
std::vector<Cell> cells(const SystemMonitor& monitor, const Preferences& preferences, Localization& localization);

// A cell's width in points: its wider line, rounded up, plus the graph.
double cellWidth(const Cell& cell);
// The picture's width for these cells.
double width(const std::vector<Cell>& cells);
// The ten bar heights of a graph, in points, newest at the right.
std::vector<double> barHeights(const std::vector<double>& graph);

// Black on transparent, to be tinted for the menu bar's appearance; drawn
// at the given pixel ratio.
QImage draw(const std::vector<Cell>& cells, double devicePixelRatio = 1);
QImage image(const SystemMonitor& monitor, const Preferences& preferences, double devicePixelRatio = 1);
QImage image(const SystemMonitor& monitor, const Preferences& preferences, Localization& localization,
             double devicePixelRatio);

// "CPU 12% · memory 5.1 GB of 16.0 GB · down 3 KB/s, up 1 KB/s · battery 80%".
std::string spoken(const SystemMonitor& monitor);

} // namespace MonitorBadge
} // namespace quillmere

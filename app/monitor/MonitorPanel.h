#pragma once

#include "core/menubar/SystemStats.h"

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace quillmere {

class AreaChart;
class Localization;
class MemoryBar;
class SystemMonitor;

namespace desktop {
class Workspace;
}

// The monitor's popover content: a card each for CPU, memory and network
// with two minutes of graph, the battery, the busiest processes and a
// footer that opens the desktop's own system monitor. 300 points wide, as
// tall as the sections shown; it follows every sample.
class MonitorPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 300;
    // The desktops' system monitors, in the order they are tried.
    static const std::vector<QString>& systemMonitors();

    MonitorPanel(SystemMonitor& monitor, Localization& localization, desktop::Workspace& workspace,
                 QWidget* parent = nullptr);
    explicit MonitorPanel(SystemMonitor& monitor, QWidget* parent = nullptr);

    // The battery's symbol; red when low and unplugged.
    static const char* batterySymbol(const SystemStats::Battery& battery);
    static bool batteryIsLow(const SystemStats::Battery& battery);
    // A process's share of one core as a whole percent ("250%").
    static std::string processShare(double cpu);
    // The common scale of the two network graphs.
    static double networkCeiling(const SystemStats::History& down, const SystemStats::History& up);

    // Redoes the panel from the monitor's readings, in the current language.
    void refresh();

    // The parts, for tests.
    QWidget* memoryCard() const { return memoryCard_; }
    QWidget* batteryRow() const { return batteryRow_; }
    QWidget* processSection() const { return processSection_; }
    QLabel* cpuValue() const { return cpuValue_; }
    QLabel* batteryIcon() const { return batteryIcon_; }
    QLabel* batterySummary() const { return batterySummary_; }
    QLabel* intervalLabel() const { return interval_; }
    QPushButton* systemMonitorButton() const { return openMonitor_; }
    AreaChart* downChart() const { return downChart_; }
    AreaChart* upChart() const { return upChart_; }
    MemoryBar* memoryBar() const { return memoryBar_; }
    std::vector<QLabel*> processNames() const;
    std::vector<QLabel*> processShares() const;

private:
    struct Card {
        QWidget* box = nullptr;
        QLabel* icon = nullptr;
        QLabel* title = nullptr;
        QLabel* value = nullptr;
        QLabel* detail = nullptr;
    };
    struct ProcessRow {
        QWidget* row = nullptr;
        QLabel* icon = nullptr;
        QLabel* name = nullptr;
        QLabel* share = nullptr;
    };

    Card card(const char* symbol, QWidget* chart);
    void fitHeight();

    SystemMonitor& monitor_;
    Localization& localization_;
    desktop::Workspace& workspace_;

    Card cpu_;
    Card memory_;
    Card network_;
    QWidget* memoryCard_ = nullptr;
    QLabel* cpuValue_ = nullptr;
    AreaChart* cpuChart_ = nullptr;
    MemoryBar* memoryBar_ = nullptr;
    AreaChart* memoryChart_ = nullptr;
    AreaChart* downChart_ = nullptr;
    AreaChart* upChart_ = nullptr;
    QWidget* batteryRow_ = nullptr;
    QLabel* batteryIcon_ = nullptr;
    QLabel* batteryTitle_ = nullptr;
    QLabel* batterySummary_ = nullptr;
    QWidget* processSection_ = nullptr;
    QLabel* processHeading_ = nullptr;
    std::array<ProcessRow, 5> processes_;
    QPushButton* openMonitor_ = nullptr;
    QLabel* interval_ = nullptr;
};

} // namespace quillmere

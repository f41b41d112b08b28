#include "app/monitor/MonitorPanel.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/kit/SectionBox.h"
#include "app/monitor/AreaChart.h"
#include "app/monitor/MemoryBar.h"
#include "app/monitor/MonitorColors.h"
#include "app/monitor/SystemMonitor.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/Workspace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <unordered_map>

namespace quillmere {

namespace {

constexpr double networkFloor = 50'000;

QFont sized(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QLabel* label(QWidget* parent, const QFont& font, bool secondary = false)
{
    auto* made = new QLabel(parent);
    made->setFont(font);
    made->setTextFormat(Qt::PlainText);
    if (secondary) {
        QPalette palette = made->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        made->setPalette(palette);
    }
    return made;
}

std::vector<double> valuesOf(const SystemStats::History& history)
{
    return history.values();
}

} // namespace

const std::vector<QString>& MonitorPanel::systemMonitors()
{
    static const std::vector<QString> programs{"gnome-system-monitor", "plasma-systemmonitor", "xfce4-taskmanager",
                                               "mate-system-monitor", "lxtask"};
    return programs;
}

MonitorPanel::MonitorPanel(SystemMonitor& monitor, QWidget* parent)
    : MonitorPanel(monitor, Localization::shared(), desktop::Workspace::shared(), parent)
{
}

MonitorPanel::MonitorPanel(SystemMonitor& monitor, Localization& localization, desktop::Workspace& workspace,
                           QWidget* parent)
    : QWidget(parent)
    , monitor_(monitor)
    , localization_(localization)
    , workspace_(workspace)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    cpuChart_ = new AreaChart(monitorColors::blue, true);
    cpu_ = card("cpu", cpuChart_);
    cpuValue_ = cpu_.value;
    layout->addWidget(cpu_.box);

    auto* memoryCharts = new QWidget;
    auto* memoryStack = new QVBoxLayout(memoryCharts);
    memoryStack->setContentsMargins(0, 0, 0, 0);
    memoryStack->setSpacing(6);
    memoryBar_ = new MemoryBar(memoryCharts);
    memoryChart_ = new AreaChart(monitorColors::purple, true, memoryCharts);
    memoryChart_->setFixedHeight(28);
    memoryStack->addWidget(memoryBar_);
    memoryStack->addWidget(memoryChart_);
    memory_ = card("memorychip", memoryCharts);
    memoryCard_ = memory_.box;
    layout->addWidget(memory_.box);

    // Both network graphs on one scale, the upload line over the download area.
    auto* networkCharts = new QWidget;
    downChart_ = new AreaChart(monitorColors::teal, true, networkCharts);
    upChart_ = new AreaChart(monitorColors::orange, false, networkCharts);
    auto* overlay = new QGridLayout(networkCharts);
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->addWidget(downChart_, 0, 0);
    overlay->addWidget(upChart_, 0, 0);
    network_ = card("network", networkCharts);
    layout->addWidget(network_.box);

    batteryRow_ = new SectionBox(this);
    auto* battery = new QHBoxLayout(batteryRow_);
    battery->setContentsMargins(0, 0, 0, 0);
    battery->setSpacing(10);
    batteryIcon_ = new QLabel(batteryRow_);
    batteryTitle_ = label(batteryRow_, sized(12, QFont::DemiBold));
    batterySummary_ = label(batteryRow_, sized(12), true);
    battery->addWidget(batteryIcon_);
    battery->addWidget(batteryTitle_);
    battery->addStretch(1);
    battery->addWidget(batterySummary_);
    layout->addWidget(batteryRow_);

    processSection_ = new SectionBox(this);
    auto* processes = new QVBoxLayout(processSection_);
    processes->setContentsMargins(0, 0, 0, 0);
    processes->setSpacing(5);
    processHeading_ = label(processSection_, sized(11, QFont::DemiBold), true);
    processes->addWidget(processHeading_);
    for (auto& row : processes_) {
        row.row = new QWidget(processSection_);
        auto* line = new QHBoxLayout(row.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(7);
        row.icon = new QLabel(row.row);
        row.icon->setFixedSize(16, 16);
        row.name = label(row.row, sized(12));
        row.name->setMinimumWidth(0);
        row.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row.share = label(row.row, sized(12), true);
        row.share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(row.icon);
        line->addWidget(row.name, 1);
        line->addWidget(row.share);
        processes->addWidget(row.row);
    }
    layout->addWidget(processSection_);

    auto* footer = new QHBoxLayout;
    openMonitor_ = new QPushButton(this);
    openMonitor_->setFont(sized(11));
    openMonitor_->setAutoDefault(false);
    interval_ = label(this, sized(10));
    QPalette tertiary = interval_->palette();
    QColor faint = tertiary.color(QPalette::WindowText);
    faint.setAlphaF(0.3f);
    tertiary.setColor(QPalette::WindowText, faint);
    interval_->setPalette(tertiary);
    footer->addWidget(openMonitor_);
    footer->addStretch(1);
    footer->addWidget(interval_);
    layout->addLayout(footer);
    connect(openMonitor_, &QPushButton::clicked, this, [this] { workspace_.launch(systemMonitors()); });

    connect(&monitor_, &SystemMonitor::changed, this, &MonitorPanel::refresh);
    refresh();
}

MonitorPanel::Card MonitorPanel::card(const char* symbolName, QWidget* chart)
{
    Card made;
    made.box = new SectionBox(this);
    auto* stack = new QVBoxLayout(made.box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(5);
    made.icon = new QLabel(made.box);
    made.icon->setPixmap(
        desktop::symbolPixmap(symbolName, 13, palette().color(QPalette::WindowText), devicePixelRatioF()));
    made.title = label(made.box, sized(12, QFont::DemiBold));
    made.value = label(made.box, sized(15, QFont::DemiBold));
    header->addWidget(made.icon);
    header->addWidget(made.title);
    header->addStretch(1);
    header->addWidget(made.value, 0, Qt::AlignBaseline);
    stack->addLayout(header);
    made.detail = label(made.box, sized(11), true);
    stack->addWidget(made.detail);
    chart->setParent(made.box);
    chart->setFixedHeight(44);
    stack->addWidget(chart);
    return made;
}

const char* MonitorPanel::batterySymbol(const SystemStats::Battery& battery)
{
    if (battery.charging)
        return "battery.100.bolt";
    if (battery.percent < 13)
        return "battery.0";
    if (battery.percent < 38)
        return "battery.25";
    if (battery.percent < 63)
        return "battery.50";
    if (battery.percent < 88)
        return "battery.75";
    return "battery.100";
}

bool MonitorPanel::batteryIsLow(const SystemStats::Battery& battery)
{
    return battery.percent <= 20 && !battery.pluggedIn;
}

std::string MonitorPanel::processShare(double cpu)
{
    return std::to_string(static_cast<long long>(std::round(cpu * 100))) + "%";
}

double MonitorPanel::networkCeiling(const SystemStats::History& down, const SystemStats::History& up)
{
    return std::max({down.peak(), up.peak(), networkFloor});
}

std::vector<QLabel*> MonitorPanel::processNames() const
{
    std::vector<QLabel*> names;
    for (const auto& row : processes_) {
        if (!row.row->isHidden())
            names.push_back(row.name);
    }
    return names;
}

std::vector<QLabel*> MonitorPanel::processShares() const
{
    std::vector<QLabel*> shares;
    for (const auto& row : processes_) {
        if (!row.row->isHidden())
            shares.push_back(row.share);
    }
    return shares;
}

void MonitorPanel::refresh()
{
    const auto text = [this](const char* key) { return localizedString(localization_, key, {}); };
    const auto& cpu = monitor_.cpu();
    cpu_.title->setText(text("CPU"));
    cpu_.value->setText(QString::fromStdString(SystemStats::percent(cpu.total())));
    cpu_.detail->setText(localizedString(localization_, "User %@ \u00B7 System %@",
                                         {SystemStats::percent(cpu.user), SystemStats::percent(cpu.system)}));
    cpuChart_->setValues(valuesOf(monitor_.cpuHistory()), 1);

    const auto& memory = monitor_.memory();
    memory_.box->setVisible(memory.has_value());
    if (memory) {
        memory_.title->setText(text("Memory"));
        memory_.value->setText(QString::fromStdString(SystemStats::bytes(memory->used)));
        memory_.detail->setText(localizedString(localization_, "of %@ \u00B7 cached %@",
                                                {SystemStats::bytes(memory->total), SystemStats::bytes(memory->cached)}));
        memoryBar_->setMemory(*memory);
        memoryChart_->setValues(valuesOf(monitor_.memoryHistory()), 1);
    }

    const auto& rate = monitor_.network();
    network_.title->setText(text("Network"));
    network_.value->setText(QString::fromStdString("\u2193 " + SystemStats::rate(rate.down)));
    network_.detail->setText(QString::fromStdString("\u2191 " + SystemStats::rate(rate.up)));
    const double ceiling = networkCeiling(monitor_.downHistory(), monitor_.upHistory());
    downChart_->setValues(valuesOf(monitor_.downHistory()), ceiling);
    upChart_->setValues(valuesOf(monitor_.upHistory()), ceiling);

    const auto& battery = monitor_.battery();
    batteryRow_->setVisible(battery.has_value());
    if (battery) {
        const QColor color = batteryIsLow(*battery) ? monitorColors::red : palette().color(QPalette::WindowText);
        batteryIcon_->setPixmap(desktop::symbolPixmap(batterySymbol(*battery), 20, color, devicePixelRatioF()));
        batteryTitle_->setText(text("Battery"));
        batterySummary_->setText(QString::fromStdString(battery->summary()));
    }

    const auto& top = monitor_.top();
    processSection_->setVisible(!top.empty());
    processHeading_->setText(text("Using the most CPU"));
    std::unordered_map<std::int64_t, QIcon> icons;
    if (!top.empty()) {
        for (const auto& application : workspace_.runningApplications()) {
            if (!application.icon.isNull())
                icons.emplace(application.pid, application.icon);
        }
    }
    for (std::size_t i = 0; i < processes_.size(); ++i) {
        ProcessRow& row = processes_[i];
        row.row->setVisible(i < top.size());
        if (i >= top.size())
            continue;
        const auto& process = top[i];
        const QString name = QString::fromStdString(process.name);
        row.share->setText(QString::fromStdString(processShare(process.cpu)));
        // One line: what the icon and the share leave of the row.
        const int room = fixedWidth - 2 * 12 - 2 * 10 - 16 - 2 * 7 - row.share->sizeHint().width();
        row.name->setText(row.name->fontMetrics().elidedText(name, Qt::ElideRight, room));
        row.name->setToolTip(name);
        const auto icon = icons.find(process.id);
        if (icon != icons.end())
            row.icon->setPixmap(icon->second.pixmap(QSize(16, 16), devicePixelRatioF()));
        else
            row.icon->setPixmap(
                desktop::symbolPixmap("gearshape", 14, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    }

    openMonitor_->setText(text("Activity Monitor"));
    interval_->setText(localizedString(localization_, "every %d s",
                                       {static_cast<int>(SystemMonitor::interval.count() / 1000)}));
    fitHeight();
}

void MonitorPanel::fitHeight()
{
    QLayout* root = layout();
    root->invalidate();
    const int height = root->hasHeightForWidth() ? root->totalHeightForWidth(fixedWidth) : root->totalSizeHint().height();
    setFixedSize(fixedWidth, height);
}

} // namespace quillmere

#include "app/selftest/SystemMonitorSuite.h"
#include "app/selftest/ResultText.h"

#include "app/base/Preferences.h"
#include "app/monitor/MonitorBadge.h"
#include "app/monitor/MonitorPanel.h"
#include "app/monitor/MonitorPopover.h"
#include "app/monitor/MonitorStatusItem.h"
#include "app/monitor/SystemMonitor.h"
#include "app/monitor/SystemReader.h"
#include "app/selftest/PreferenceKeeper.h"

#include <QLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <unistd.h>

namespace quillmere::SelfTest {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps one core busy until the deadline, then is joined.
class LoadGenerator {
public:
    explicit LoadGenerator(Clock::time_point deadline)
        : thread_([deadline] {
            std::atomic<std::uint64_t> spins{0};
            while (Clock::now() < deadline)
                spins.fetch_add(1, std::memory_order_relaxed);
        })
    {
    }

private:
    std::jthread thread_;
};

// A template image is a shape only: every pixel black, with its coverage in alpha.
bool isTemplate(const QImage& image)
{
    if (image.isNull())
        return false;
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x)
            if (row[4 * x] != 0 || row[4 * x + 1] != 0 || row[4 * x + 2] != 0)
                return false;
    }
    return true;
}

double pointsWide(const QImage& image)
{
    return image.width() / image.devicePixelRatio();
}

double pointsHigh(const QImage& image)
{
    return image.height() / image.devicePixelRatio();
}

void readings(const SystemMonitorRig& rig, SystemMonitor& monitor)
{
    const Sinks& sinks = rig.sinks;
    monitor.setWantsTopProcesses(true);
    monitor.sample();
    {
        const LoadGenerator load(Clock::now() + std::chrono::milliseconds(1600));
        sinks.wait(1.5, {});
        monitor.sample();
    }

    const double load = std::min(monitor.cpu().user + monitor.cpu().system, 1.0);
    sinks.check(load > 0.005, "CPU load is read (" + SystemStats::percent(load) + ")");

    if (const auto& memory = monitor.memory())
        sinks.check(memory->total == rig.physicalMemory() && memory->used > 0 && memory->used < memory->total,
                    "memory is read (" + SystemStats::bytes(memory->used) + " of " + SystemStats::bytes(memory->total) +
                        ")");
    else
        sinks.check(false, "memory is read");

    const auto first = rig.readNetwork();
    const auto second = rig.readNetwork();
    sinks.check(first && second && second->received >= first->received && second->sent >= first->sent,
                "network counters are read (" + SystemStats::bytes(first ? first->received : 0) + " received so far)");

    sinks.info("battery: " + (monitor.battery() ? monitor.battery()->summary() : std::string("none (a computer without one)")));

    std::vector<std::string> listed;
    for (const SystemMonitor::TopProcess& process : monitor.top())
        listed.push_back(process.name + " " + whole(process.cpu * 100) + "%");
    const auto self = std::find_if(monitor.top().begin(), monitor.top().end(),
                                   [](const SystemMonitor::TopProcess& process) { return process.id == ::getpid(); });
    sinks.check(self != monitor.top().end() && self->cpu > 0.3,
                "the busiest apps are listed, this one among them (" + quotedList(listed) + ")");
    sinks.check(monitor.cpuHistory().values().size() == 2 && monitor.samples() == 2, "history grows with each reading");
}

void badge(const SystemMonitorRig& rig, SystemMonitor& monitor, Preferences& preferences)
{
    const Sinks& sinks = rig.sinks;
    const auto showAll = [&preferences](bool on) {
        preferences.setMonitorCPU(on);
        preferences.setMonitorMemory(on);
        preferences.setMonitorNetwork(on);
        preferences.setMonitorBattery(on);
    };
    showAll(true);
    const QImage full = MonitorBadge::image(monitor, preferences);
    sinks.check(isTemplate(full) && pointsHigh(full) == 22 && pointsWide(full) > 60,
                "the menu bar readout is a template image (" + whole(pointsWide(full)) + " pt wide)");
    full.save(QString::fromStdString((rig.folder / "monitor-badge.png").string()), "PNG");
    showAll(false);
    const QImage narrow = MonitorBadge::image(monitor, preferences);
    sinks.check(pointsWide(full) > pointsWide(narrow), "turning readouts off makes it narrower");
}

void statusItemAndPanel(const SystemMonitorRig& rig, SystemMonitor& monitor, Preferences& preferences)
{
    const Sinks& sinks = rig.sinks;
    preferences.setMonitorCPU(true);
    preferences.setMonitorNetwork(true);
    preferences.setMonitorEnabled(false);
    const std::unique_ptr<MonitorStatusItem> item = rig.makeStatusItem(monitor, preferences);
    sinks.check(!item->statusItem(), "the monitor stays out of the menu bar until turned on");

    preferences.setMonitorEnabled(true);
    sinks.wait(0.3, {});
    sinks.check(item->statusItem() && !item->statusItem()->image().isNull() && monitor.isRunning(),
                "turned on, it shows and samples");

    if (item->statusItem())
        item->statusItem()->performClick();
    MonitorPopover& popover = item->popover();
    sinks.wait(2, [&popover] { return popover.isShown(); });
    sinks.check(popover.isShown(), "clicking it opens the panel");

    sinks.wait(4.5, {});
    const QSize content = popover.size();
    // What the panel asks of the layout: its size hint within its own limits.
    QLayoutItem* panelItem = popover.layout() ? popover.layout()->itemAt(0) : nullptr;
    const QSize fitting = panelItem ? panelItem->sizeHint() : QSize();
    if (popover.isShown() && fitting.isValid())
        sinks.check(std::abs(content.width() - fitting.width()) < 2 && std::abs(content.height() - fitting.height()) < 2,
                    "the panel fits what it shows (" + std::to_string(content.width()) + "×" +
                        std::to_string(content.height()) + " for " + std::to_string(fitting.width()) + "×" +
                        std::to_string(fitting.height()) + ")");
    else
        sinks.check(false, "the panel has a size");
    if (popover.isShown())
        popover.grab().save(QString::fromStdString((rig.folder / "monitor-panel.png").string()), "PNG");

    if (item->statusItem())
        item->statusItem()->performClick();
    preferences.setMonitorEnabled(false);
    sinks.wait(0.3, {});
    sinks.check(!item->statusItem() && !monitor.isRunning(), "turned off, it leaves the menu bar and stops reading");
}

} // namespace

SystemMonitorRig SystemMonitorRig::shipped(const SuiteContext& context)
{
    SystemMonitorRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.preferences = &Preferences::shared();
    rig.makeMonitor = [] { return std::make_unique<SystemMonitor>(); };
    rig.makeStatusItem = [](SystemMonitor& monitor, Preferences& preferences) {
        return std::make_unique<MonitorStatusItem>(monitor, &preferences);
    };
    rig.readNetwork = [] { return SystemReader().network(); };
    rig.physicalMemory = [] {
        return static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) * static_cast<std::uint64_t>(::sysconf(_SC_PAGE_SIZE));
    };
    return rig;
}

void systemMonitor(const SystemMonitorRig& rig)
{
    Preferences& preferences = *rig.preferences;
    const std::unique_ptr<SystemMonitor> monitor = rig.makeMonitor();
    readings(rig, *monitor);
    const PreferenceKeeper keeper(preferences,
                                  {{&Preferences::monitorEnabled, &Preferences::setMonitorEnabled, "monitor.enabled"},
                                   {&Preferences::monitorCPU, &Preferences::setMonitorCPU, "monitor.cpu"},
                                   {&Preferences::monitorMemory, &Preferences::setMonitorMemory, "monitor.memory"},
                                   {&Preferences::monitorNetwork, &Preferences::setMonitorNetwork, "monitor.network"},
                                   {&Preferences::monitorBattery, &Preferences::setMonitorBattery, "monitor.battery"}});
    badge(rig, *monitor, preferences);
    statusItemAndPanel(rig, *monitor, preferences);
}

} // namespace quillmere::SelfTest

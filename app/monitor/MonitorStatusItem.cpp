#include "app/monitor/MonitorStatusItem.h"

#include "app/monitor/MonitorBadge.h"
#include "app/monitor/MonitorPopover.h"
#include "app/monitor/SystemMonitor.h"
#include "app/shell/Localization.h"
#include "app/shell/Preferences.h"
#include "platform/desktop/Workspace.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillmere {

namespace {

// The menu bar sits on the primary screen: draw at its pixel ratio.
double menuBarPixelRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace

MonitorStatusItem::MonitorStatusItem(SystemMonitor& monitor, Preferences* preferences)
    : MonitorStatusItem(monitor, preferences ? *preferences : Preferences::shared(), Localization::shared(),
                        desktop::Workspace::shared())
{
}

MonitorStatusItem::MonitorStatusItem(SystemMonitor& monitor, Preferences& preferences, Localization& localization,
                                     desktop::Workspace& workspace)
    : monitor_(monitor)
    , preferences_(preferences)
    , localization_(localization)
    , popover_(std::make_unique<MonitorPopover>(monitor, localization, workspace))
{
    connect(popover_.get(), &MonitorPopover::closed, this, &MonitorStatusItem::popoverDidClose);
    // Told before a setting changes: look at the settings once it has.
    connect(&preferences_, &Preferences::willChange, this, &MonitorStatusItem::apply, Qt::QueuedConnection);
    apply();
}

MonitorStatusItem::~MonitorStatusItem() = default;

void MonitorStatusItem::apply()
{
    if (!preferences_.monitorEnabled()) {
        on_ = false;
        disconnect(watch_);
        popover_->performClose();
        monitor_.stop();
        return;
    }
    if (!on_) {
        on_ = true;
        // Each sample redraws, on the next turn of the event loop.
        watch_ = connect(&monitor_, &SystemMonitor::samplesChanged, this, &MonitorStatusItem::redraw,
                         Qt::QueuedConnection);
    }
    monitor_.start();
    redraw();
}

void MonitorStatusItem::redraw()
{
    if (!on_)
        return;
    face_.image = MonitorBadge::image(monitor_, preferences_, localization_, menuBarPixelRatio());
    face_.spoken = QString::fromStdString(MonitorBadge::spoken(monitor_));
    emit faceChanged();
}

void MonitorStatusItem::toggle(const desktop::Rect& anchor)
{
    if (!on_)
        return;
    if (popover_->isShown()) {
        popover_->performClose();
        return;
    }
    monitor_.setWantsTopProcesses(true);
    monitor_.sampleProcesses(monitor_.now());
    popover_->show(anchor);
}

void MonitorStatusItem::popoverDidClose()
{
    monitor_.setWantsTopProcesses(false);
}

} // namespace quillmere

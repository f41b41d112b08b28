#include "app/monitor/MonitorStatusItem.h"

#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/menubar/MenuBarItems.h"
#include "app/monitor/MonitorBadge.h"
#include "app/monitor/MonitorPopover.h"
#include "app/monitor/SystemMonitor.h"
#include "platform/desktop/Workspace.h"

#include <QGuiApplication>
#include <QPixmap>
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
                        desktop::Workspace::shared(), desktop::StatusBar::system())
{
}

MonitorStatusItem::MonitorStatusItem(SystemMonitor& monitor, Preferences& preferences, Localization& localization,
                                     desktop::Workspace& workspace, desktop::StatusBar& bar)
    : monitor_(monitor)
    , preferences_(preferences)
    , localization_(localization)
    , bar_(bar)
    , popover_(std::make_unique<MonitorPopover>(monitor, localization, workspace))
{
    connect(popover_.get(), &MonitorPopover::closed, this, &MonitorStatusItem::popoverDidClose);
    // Told before a setting changes: look at the settings once it has.
    connect(&preferences_, &Preferences::willChange, this, &MonitorStatusItem::apply, Qt::QueuedConnection);
    apply();
}

MonitorStatusItem::~MonitorStatusItem()
{
    removeItem();
}

void MonitorStatusItem::apply()
{
    if (!preferences_.monitorEnabled()) {
        removeItem();
        popover_->performClose();
        monitor_.stop();
        return;
    }
    if (!item_)
        makeItem();
    monitor_.start();
    redraw();
}

void MonitorStatusItem::makeItem()
{
    // As wide as the badge, which grows and shrinks with its cells.
    item_ = bar_.statusItem(desktop::statusItemLength::variable);
    item_->setAction([self = QPointer(this)](const desktop::StatusItemEvent&) {
        if (self)
            self->toggle();
    });
    item_->setAutosaveName(autosaveName);
    MenuBarItems::registerItem(item_, [item = item_]() -> std::optional<std::string> {
        if (!item || item->accessibilityDescription().isEmpty())
            return std::nullopt;
        return item->accessibilityDescription().toStdString();
    });
    // Each sample redraws, on the next turn of the event loop.
    disconnect(watch_);
    watch_ = connect(&monitor_, &SystemMonitor::samplesChanged, this, &MonitorStatusItem::redraw,
                     Qt::QueuedConnection);
}

void MonitorStatusItem::removeItem()
{
    disconnect(watch_);
    if (item_)
        bar_.removeStatusItem(item_);
    item_.clear();
}

void MonitorStatusItem::redraw()
{
    if (!item_)
        return;
    const QImage badge = MonitorBadge::image(monitor_, preferences_, localization_, menuBarPixelRatio());
    const QString spoken = QString::fromStdString(MonitorBadge::spoken(monitor_));
    // A template: the bar colours the black shapes for its own appearance.
    item_->setImage(QPixmap::fromImage(badge), true);
    item_->setAccessibilityDescription(spoken);
    item_->setToolTip(spoken);
}

void MonitorStatusItem::toggle()
{
    if (!item_)
        return;
    if (popover_->isShown()) {
        popover_->performClose();
        return;
    }
    monitor_.setWantsTopProcesses(true);
    monitor_.sampleProcesses(monitor_.now());
    popover_->show(item_->anchor());
}

void MonitorStatusItem::popoverDidClose()
{
    monitor_.setWantsTopProcesses(false);
}

} // namespace quillmere

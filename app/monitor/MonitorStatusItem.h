#pragma once

#include "platform/desktop/StatusBar.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace quillmere {

class Localization;
class MonitorPopover;
class Preferences;
class SystemMonitor;

namespace desktop {
class Workspace;
}

// The system monitor's own menu bar item. It follows "monitor.enabled":
// while it is on the bar shows the item with the badge, redrawn after every
// sample and every change of a setting, and the sampler runs; a click opens
// the monitor panel in a popover, which ranks the processes while it shows.
// While it is off there is no item and the sampler is stopped.
class MonitorStatusItem : public QObject {
    Q_OBJECT
public:
    // The name the menu bar remembers the item's place under.
    static constexpr const char* autosaveName = "QuillmereMonitor";

    // Over the app's settings, language and menu bar when none are given.
    MonitorStatusItem(SystemMonitor& monitor, Preferences* preferences = nullptr);
    MonitorStatusItem(SystemMonitor& monitor, Preferences& preferences, Localization& localization,
                      desktop::Workspace& workspace, desktop::StatusBar& bar);
    ~MonitorStatusItem() override;

    // Brings the item and the sampler in line with the setting; runs again
    // on the next turn of the event loop after every change of a setting.
    void apply();

    // The item in the menu bar; null while the monitor is off.
    desktop::StatusItem* statusItem() const { return item_; }
    bool isOn() const { return !item_.isNull(); }
    MonitorPopover& popover() const { return *popover_; }

private:
    void makeItem();
    void removeItem();
    void redraw();
    // The item's action: opens the popover below the item, or closes it.
    void toggle();
    void popoverDidClose();

    SystemMonitor& monitor_;
    Preferences& preferences_;
    Localization& localization_;
    desktop::StatusBar& bar_;
    std::unique_ptr<MonitorPopover> popover_;
    // Owned by the bar, which may also take it away.
    QPointer<desktop::StatusItem> item_;
    QMetaObject::Connection watch_;
};

} // namespace quillmere

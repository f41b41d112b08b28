#pragma once

#include "platform/desktop/Geometry.h"

#include <QImage>
#include <QObject>
#include <QString>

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
// while it is on the sampler runs and the item shows the badge, redrawn
// after every sample and every change of a setting; a click opens the
// monitor panel in a popover, which ranks the processes while it shows.
class MonitorStatusItem : public QObject {
    Q_OBJECT
public:
    // The name the menu bar remembers the item's place under.
    static constexpr const char* autosaveName = "QuillmereMonitor";

    // What the item's button shows: the badge and its spoken text, which is
    // also the tool tip.
    struct Face {
        QImage image;
        QString spoken;
    };

    // Over the app's settings and language when none are given.
    MonitorStatusItem(SystemMonitor& monitor, Preferences* preferences = nullptr);
    MonitorStatusItem(SystemMonitor& monitor, Preferences& preferences, Localization& localization,
                      desktop::Workspace& workspace);
    ~MonitorStatusItem() override;

    // Brings the item and the sampler in line with the setting; runs again
    // on the next turn of the event loop after every change of a setting.
    void apply();
    // The button's action: opens the popover below the anchor (the
    // button's frame, else the pointer), or closes it when it shows.
    void toggle(const desktop::Rect& anchor);

    // The item is shown (the monitor is on).
    bool isOn() const { return on_; }
    const Face& face() const { return face_; }
    MonitorPopover& popover() const { return *popover_; }

signals:
    // The badge or its text changed.
    void faceChanged();

private:
    void redraw();
    void popoverDidClose();

    SystemMonitor& monitor_;
    Preferences& preferences_;
    Localization& localization_;
    std::unique_ptr<MonitorPopover> popover_;
    bool on_ = false;
    QMetaObject::Connection watch_;
    Face face_;
};

} // namespace quillmere

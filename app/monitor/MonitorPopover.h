#pragma once

#include "platform/desktop/Geometry.h"

#include <QWidget>

namespace quillmere {

class Localization;
class MonitorPanel;
class SystemMonitor;

namespace desktop {
class Workspace;
}

// The transient window under the monitor's menu bar item that holds the
// monitor panel. A click elsewhere closes it; however it closes, closed()
// is emitted once for each time it was shown.
class MonitorPopover : public QWidget {
    Q_OBJECT
public:
    MonitorPopover(SystemMonitor& monitor, Localization& localization, desktop::Workspace& workspace);

    // Shows it hanging below the anchor (global points, y up), centred on
    // it and kept on the anchor's screen, and gives it the keyboard.
    void show(const desktop::Rect& anchor);
    bool isShown() const { return shown_; }
    // Closes it when shown.
    void performClose();

    MonitorPanel& panel() const { return *panel_; }

signals:
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void place(const desktop::Rect& anchor);

    MonitorPanel* panel_;
    bool shown_ = false;
};

} // namespace quillmere

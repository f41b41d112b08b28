#pragma once

#include "platform/desktop/StatusBar.h"

#include <memory>
#include <optional>
#include <vector>

namespace quillmere::desktop {

class SimStatusBar;

class SimStatusItem final : public StatusItem {
    Q_OBJECT
public:
    SimStatusItem(SimStatusBar& bar, double length, int serial);

    std::optional<Rect> frame() const override;
    // The order it was made in, for the bar's placing.
    int serial() const { return serial_; }

private:
    SimStatusBar& bar_;
    int serial_;
};

// The simulated desktop's status bar along the top of the primary screen.
// Items are placed as the real bar places them: by the position recorded
// under "NSStatusItem Preferred Position <autosave name>" (smaller lies
// farther right), and a new item without one at the left end. Tests click
// items with performClick() and open their real menus.
class SimStatusBar final : public StatusBar {
    Q_OBJECT
public:
    StatusItem* statusItem(double length) override;
    void removeStatusItem(StatusItem* item) override;
    double thickness() const override;
    std::vector<StatusItem*> items() const override;

    // Removes every item.
    void reset() { items_.clear(); }

    // The width an item takes in the bar.
    double width(const StatusItem& item) const;
    // Where the item lies, or none when it is not shown.
    std::optional<Rect> frameOf(const StatusItem& item) const;

private:
    std::vector<std::unique_ptr<SimStatusItem>> items_;
    int serial_ = 0;
};

} // namespace quillmere::desktop

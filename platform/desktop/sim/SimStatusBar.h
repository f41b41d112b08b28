#pragma once

#include "platform/desktop/MenuBarExtras.h"
#include "platform/desktop/StatusBar.h"
#include "platform/desktop/SyntheticEvents.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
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

// Another simulated application's item in the bar.
struct SimBarExtra {
    std::int64_t pid = 0;
    // What the application tells assistive technology.
    std::optional<std::string> description;
    std::optional<std::string> title;
    std::optional<std::string> help;
    // The item's window's name in the window list.
    std::optional<std::string> windowName;
    // The picture it publishes of itself.
    ItemPicture picture{};
    double width = 24;
    // Smaller lies farther right; none puts it at the left end.
    std::optional<double> position;
    // The application publishes no position or size for it.
    bool frameless = false;
    // Given by the bar; also the item's window number.
    std::uint32_t number = 0;
    // Presses it received, by click or by its press action.
    int presses = 0;
};

// The simulated desktop's whole menu bar along the top of the primary
// screen: this app's status items and the other applications' items, right
// to left. Items are placed as the real bar places them: by the position
// recorded under "NSStatusItem Preferred Position <autosave name>" for this
// app's items and by their own position for the others (smaller lies farther
// right), and a new item without one at the left end. Posted mouse events
// reach it: a click presses the item under it, a ⌘-drag moves the item and
// records the new positions.
class SimStatusBar final : public StatusBar {
    Q_OBJECT
public:
    // One item on the bar: this app's or another's.
    struct Slot {
        StatusItem* own = nullptr;
        SimBarExtra* extra = nullptr;
        // Global points, y up.
        Rect frame;
    };

    StatusItem* statusItem(double length) override;
    void removeStatusItem(StatusItem* item) override;
    double thickness() const override;
    std::vector<StatusItem*> items() const override;

    // Removes every item, every other application's item, the notch and the
    // switches.
    void reset();

    // Other applications' items.
    std::uint32_t addExtra(SimBarExtra extra);
    void removeExtra(std::uint32_t number);
    SimBarExtra* extra(std::uint32_t number);
    // In the order they were added.
    std::vector<SimBarExtra*> extras() const;
    // The system's own hosts with their usual items: clock, control centre,
    // battery, Wi-Fi, Spotlight and Siri.
    void addSystemItems();
    // An application that never answers questions about its items.
    void setAnswering(std::int64_t pid, bool answers);
    bool answers(std::int64_t pid) const { return !silent_.contains(pid); }

    // A camera housing of that width in the middle of the primary screen's
    // top; 0 removes it.
    void setNotchWidth(double width) { notchWidth_ = width; }
    std::optional<Rect> notch() const;
    // The desktop asks for less motion.
    bool reducedMotion = false;

    // Visible items right to left, with their frames.
    std::vector<Slot> laidOut() const;
    // The item a point (y up) falls on; the bar's top edge counts as inside.
    std::optional<Slot> slotAt(Point point) const;
    // A posted mouse event.
    void mouse(const events::MouseEvent& event);

    // The width an item takes in the bar.
    double width(const StatusItem& item) const;
    // Where the item lies, or none when it is not shown.
    std::optional<Rect> frameOf(const StatusItem& item) const;

private:
    struct Press {
        std::uint32_t extra = 0;
        StatusItem* own = nullptr;
        std::int64_t number = 0;
        bool right = false;
    };

    std::optional<Press> pressAt(Point point, bool right);
    void release(const Press& press, const events::MouseEvent& event);
    void move(const Press& press, double x);
    int serialOf(const Slot& slot) const;
    // Every item, hidden ones too, right to left; frames not set.
    std::vector<Slot> inOrder() const;

    std::vector<std::unique_ptr<SimStatusItem>> items_;
    std::vector<std::unique_ptr<SimBarExtra>> extras_;
    std::map<std::uint32_t, int> extraSerials_;
    std::set<std::int64_t> silent_;
    double notchWidth_ = 0;
    std::optional<Press> pressed_;
    std::uint32_t nextNumber_ = 0;
    int serial_ = 0;
};

} // namespace quillmere::desktop

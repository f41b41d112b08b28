#pragma once

#include "platform/desktop/Geometry.h"
#include "platform/desktop/VirtualKeys.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace quillmere::desktop {

class StatusBar;

// Lengths that are not a number of points.
namespace statusItemLength {
// As wide as its image.
inline constexpr double variable = -1;
// As wide as the bar is thick.
inline constexpr double square = -2;
} // namespace statusItemLength

// The mouse-ups a status item sends its action on, as event-mask bits.
namespace statusItemSends {
inline constexpr std::uint32_t leftMouseUp = 1u << 2;
inline constexpr std::uint32_t rightMouseUp = 1u << 4;
} // namespace statusItemSends

// The click that sent a status item's action.
struct StatusItemEvent {
    enum class Type { leftMouseUp, rightMouseUp };

    Type type = Type::leftMouseUp;
    ModifierFlags modifiers = 0;
    // A press and its release share it; every click gets a new one.
    std::int64_t number = 0;
};

// One item of the status bar: its button (image, tool tip, dimmed look,
// accessibility description, action) and an optional menu that a click opens.
class StatusItem : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(const StatusItemEvent&)>;

    ~StatusItem() override;

    double length() const { return length_; }
    void setLength(double length);
    // The name the bar remembers the item's place under; empty for none.
    const std::string& autosaveName() const { return autosaveName_; }
    void setAutosaveName(const std::string& name);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    // The button. The image's size in points is its device-independent size;
    // a template image is a shape the bar colours itself.
    const QPixmap& image() const { return image_; }
    bool imageIsTemplate() const { return imageIsTemplate_; }
    void setImage(const QPixmap& image, bool isTemplate);
    const QString& toolTip() const { return toolTip_; }
    void setToolTip(const QString& toolTip);
    bool appearsDisabled() const { return appearsDisabled_; }
    void setAppearsDisabled(bool disabled);
    const QString& accessibilityDescription() const { return accessibilityDescription_; }
    void setAccessibilityDescription(const QString& description);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // Sent on the mouse-ups of sendsActionOn() (the left one unless changed)
    // when the item has no menu.
    void setAction(Action action) { action_ = std::move(action); }
    bool hasAction() const { return static_cast<bool>(action_); }
    std::uint32_t sendsActionOn() const { return sendsActionOn_; }
    void setSendsActionOn(std::uint32_t mask) { sendsActionOn_ = mask; }

    // The menu a left or right click opens instead of sending the action;
    // the item owns it. Null removes it.
    void setMenu(std::unique_ptr<QMenu> menu);
    QMenu* menu() const { return menu_.get(); }
    // Fills the menu just before it opens (its aboutToShow) and on refreshMenu().
    void setMenuNeedsUpdate(std::function<void(QMenu&)> update) { menuNeedsUpdate_ = std::move(update); }
    // Rebuilds the menu now, for hosts that show a copy they were given earlier.
    void refreshMenu();

    // The button on screen in global points (y up); none before the item is
    // placed, or when the desktop does not tell where its icons are.
    virtual std::optional<Rect> frame() const = 0;
    // What a popover or menu of the item hangs from: its frame, else the
    // pointer as an empty rectangle.
    Rect anchor() const;
    // Opens a menu just below the item (or at the pointer) without waiting for it.
    void popUpMenu(QMenu& menu);

    // Clicks the button as a person would: opens the menu, else sends the
    // action when sendsActionOn() includes that mouse-up.
    void performClick(StatusItemEvent::Type type = StatusItemEvent::Type::leftMouseUp, ModifierFlags modifiers = 0);
    // The same for a click whose press already took an event number.
    void performClick(StatusItemEvent::Type type, ModifierFlags modifiers, std::int64_t eventNumber);

signals:
    // The item's looks, length or place changed.
    void changed();
    // A mouse button went down on the item; its release will carry the
    // same event number.
    void pressed(std::int64_t eventNumber);

protected:
    StatusItem(StatusBar& bar, double length);
    // Shows the current state on the desktop.
    virtual void update() {}

private:
    void stateChanged();
    // Sets a field and tells of the change when the value is new.
    template <class T>
    void change(T& field, const T& value);

    StatusBar& bar_;
    double length_;
    std::string autosaveName_;
    bool visible_ = true;
    QPixmap image_;
    bool imageIsTemplate_ = false;
    QString toolTip_;
    bool appearsDisabled_ = false;
    QString accessibilityDescription_;
    bool highlighted_ = false;
    Action action_;
    std::uint32_t sendsActionOn_ = statusItemSends::leftMouseUp;
    std::unique_ptr<QMenu> menu_;
    std::function<void(QMenu&)> menuNeedsUpdate_;
};

// The bar that holds the status items: the top of the simulated primary
// screen, the system tray on X11.
class StatusBar : public QObject {
    Q_OBJECT
public:
    static StatusBar& system();

    // A new visible item of that length; the bar owns it until it is removed.
    virtual StatusItem* statusItem(double length) = 0;
    // Removes and destroys an item of this bar.
    virtual void removeStatusItem(StatusItem* item) = 0;
    // The bar's height, which is also a square item's width.
    virtual double thickness() const = 0;
    // The items, from the bar's right end leftwards where the bar decides
    // the order, else in the order they were made.
    virtual std::vector<StatusItem*> items() const = 0;

    // A number for the next click.
    std::int64_t nextEventNumber() { return ++eventNumber_; }

private:
    std::int64_t eventNumber_ = 0;
};

} // namespace quillmere::desktop

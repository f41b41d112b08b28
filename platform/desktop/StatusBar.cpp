#include "platform/desktop/StatusBar.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/live/LiveStatusBar.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimStatusBar.h"

#include <QMenu>

namespace quillmere::desktop {

StatusBar& StatusBar::system()
{
    if (backend() == Backend::sim)
        return SimDesktop::shared().statusBar();
    // Lives as long as the process: its tray icons and menus are widgets,
    // which must not outlive the application object in a static's destructor.
    static auto* live = new LiveStatusBar;
    return *live;
}

StatusItem::StatusItem(StatusBar& bar, double length) : bar_(bar), length_(length) {}

StatusItem::~StatusItem() = default;

void StatusItem::stateChanged()
{
    update();
    emit changed();
}

void StatusItem::setLength(double length)
{
    if (length_ == length)
        return;
    length_ = length;
    stateChanged();
}

void StatusItem::setAutosaveName(const std::string& name)
{
    if (autosaveName_ == name)
        return;
    autosaveName_ = name;
    stateChanged();
}

void StatusItem::setVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    stateChanged();
}

void StatusItem::setImage(const QPixmap& image, bool isTemplate)
{
    image_ = image;
    imageIsTemplate_ = isTemplate;
    stateChanged();
}

void StatusItem::setToolTip(const QString& toolTip)
{
    if (toolTip_ == toolTip)
        return;
    toolTip_ = toolTip;
    stateChanged();
}

void StatusItem::setAppearsDisabled(bool disabled)
{
    if (appearsDisabled_ == disabled)
        return;
    appearsDisabled_ = disabled;
    stateChanged();
}

void StatusItem::setAccessibilityDescription(const QString& description)
{
    if (accessibilityDescription_ == description)
        return;
    accessibilityDescription_ = description;
    stateChanged();
}

void StatusItem::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    stateChanged();
}

void StatusItem::setMenu(std::unique_ptr<QMenu> menu)
{
    menu_ = std::move(menu);
    if (menu_)
        connect(menu_.get(), &QMenu::aboutToShow, this, [this] {
            if (menuNeedsUpdate_ && menu_)
                menuNeedsUpdate_(*menu_);
        });
    stateChanged();
}

void StatusItem::refreshMenu()
{
    if (menuNeedsUpdate_ && menu_)
        menuNeedsUpdate_(*menu_);
}

Rect StatusItem::anchor() const
{
    if (const auto placed = frame())
        return *placed;
    return {screens::pointerLocation(), {}};
}

void StatusItem::popUpMenu(QMenu& menu)
{
    // Just below the button: its bottom-left corner in Qt's coordinates.
    const Rect hangFrom = anchor();
    menu.popup(screens::toQt(Point{hangFrom.minX(), hangFrom.minY()}).toPoint());
}

void StatusItem::performClick(StatusItemEvent::Type type, ModifierFlags modifiers)
{
    const StatusItemEvent event{type, modifiers, bar_.nextEventNumber()};
    if (menu_) {
        popUpMenu(*menu_);
        return;
    }
    const std::uint32_t bit = type == StatusItemEvent::Type::leftMouseUp ? statusItemSends::leftMouseUp
                                                                         : statusItemSends::rightMouseUp;
    if (!action_ || !(sendsActionOn_ & bit))
        return;
    // A copy: the action may remove the item.
    const Action action = action_;
    action(event);
}

} // namespace quillmere::desktop

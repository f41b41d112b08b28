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

template <class T>
void StatusItem::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    stateChanged();
}

void StatusItem::setLength(double length)
{
    change(length_, length);
}

void StatusItem::setAutosaveName(const std::string& name)
{
    change(autosaveName_, name);
}

void StatusItem::setVisible(bool visible)
{
    change(visible_, visible);
}

void StatusItem::setImage(const QPixmap& image, bool isTemplate)
{
    // Pictures do not compare cheaply: every new one counts as a change.
    image_ = image;
    imageIsTemplate_ = isTemplate;
    stateChanged();
}

void StatusItem::setToolTip(const QString& toolTip)
{
    change(toolTip_, toolTip);
}

void StatusItem::setAppearsDisabled(bool disabled)
{
    change(appearsDisabled_, disabled);
}

void StatusItem::setAccessibilityDescription(const QString& description)
{
    change(accessibilityDescription_, description);
}

void StatusItem::setHighlighted(bool highlighted)
{
    change(highlighted_, highlighted);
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
    performClick(type, modifiers, bar_.nextEventNumber());
}

void StatusItem::performClick(StatusItemEvent::Type type, ModifierFlags modifiers, std::int64_t eventNumber)
{
    const StatusItemEvent event{type, modifiers, eventNumber};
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

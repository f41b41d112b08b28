#include "platform/desktop/sim/SimStatusBar.h"

#include "platform/desktop/DesktopTexts.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <utility>

namespace quillmere::desktop {

namespace {

// Space on either side of a variable-length item's image.
constexpr double imagePadding = 4;
// Other applications' item windows are numbered from here, clear of the
// window server's own numbers.
constexpr std::uint32_t firstExtraNumber = 40000;

std::optional<double> preferredPosition(const StatusItem& item)
{
    if (item.autosaveName().empty())
        return std::nullopt;
    const auto value = appDefaults().object("NSStatusItem Preferred Position " + item.autosaveName());
    if (!value || !value->isNumber())
        return std::nullopt;
    return value->number();
}

} // namespace

SimStatusItem::SimStatusItem(SimStatusBar& bar, double length, int serial)
    : StatusItem(bar, length), bar_(bar), serial_(serial)
{
}

std::optional<Rect> SimStatusItem::frame() const
{
    return bar_.frameOf(*this);
}

StatusItem* SimStatusBar::statusItem(double length)
{
    items_.push_back(std::make_unique<SimStatusItem>(*this, length, serial_++));
    return items_.back().get();
}

void SimStatusBar::removeStatusItem(StatusItem* item)
{
    if (pressed_ && pressed_->own == item)
        pressed_.reset();
    std::erase_if(items_, [item](const std::unique_ptr<SimStatusItem>& own) { return own.get() == item; });
}

void SimStatusBar::reset()
{
    items_.clear();
    extras_.clear();
    extraSerials_.clear();
    silent_.clear();
    notchWidth_ = 0;
    reducedMotion = false;
    pressed_.reset();
}

double SimStatusBar::thickness() const
{
    return screens::simulatedMenuBarHeight;
}

std::uint32_t SimStatusBar::addExtra(SimBarExtra extra)
{
    extra.number = firstExtraNumber + nextNumber_++;
    extraSerials_[extra.number] = serial_++;
    extras_.push_back(std::make_unique<SimBarExtra>(std::move(extra)));
    return extras_.back()->number;
}

void SimStatusBar::removeExtra(std::uint32_t number)
{
    std::erase_if(extras_, [number](const std::unique_ptr<SimBarExtra>& extra) { return extra->number == number; });
    extraSerials_.erase(number);
}

SimBarExtra* SimStatusBar::extra(std::uint32_t number)
{
    for (const auto& extra : extras_)
        if (extra->number == number)
            return extra.get();
    return nullptr;
}

std::vector<SimBarExtra*> SimStatusBar::extras() const
{
    std::vector<SimBarExtra*> list;
    for (const auto& extra : extras_)
        list.push_back(extra.get());
    return list;
}

void SimStatusBar::addSystemItems()
{
    auto& desktop = SimDesktop::shared();
    const auto host = [&desktop](const std::string& name, const std::string& identifier) {
        if (const SimApplication* app = desktop.application(identifier))
            return app->pid;
        return desktop.addApplication(name, identifier, ActivationPolicy::prohibited);
    };
    const std::int64_t controlCenter = host("Control Center", "com.apple.controlcenter");
    const std::int64_t spotlight = host("Spotlight", "com.apple.Spotlight");
    const std::int64_t systemUI = host("SystemUIServer", "com.apple.systemuiserver");
    addExtra({.pid = controlCenter, .description = "Clock", .title = "Thu 9:41", .width = 70, .position = 0});
    addExtra({.pid = controlCenter, .description = "Control Center", .width = 30, .position = 70});
    addExtra({.pid = spotlight, .description = "Spotlight", .width = 30, .position = 100});
    addExtra({.pid = controlCenter, .description = "Battery", .help = "Battery 80%", .width = 36, .position = 130});
    addExtra({.pid = controlCenter, .description = "Wi-Fi", .width = 30, .position = 166});
    addExtra({.pid = systemUI, .description = "Siri", .width = 30, .position = 196});
}

void SimStatusBar::setAnswering(std::int64_t pid, bool answers)
{
    if (answers)
        silent_.erase(pid);
    else
        silent_.insert(pid);
}

std::optional<Rect> SimStatusBar::notch() const
{
    const auto screen = screens::main();
    if (!screen || notchWidth_ <= 0)
        return std::nullopt;
    return Rect{{screen->frame.midX() - notchWidth_ / 2, screen->frame.maxY() - thickness()}, {notchWidth_, thickness()}};
}

std::vector<StatusItem*> SimStatusBar::items() const
{
    std::vector<StatusItem*> ordered;
    for (const Slot& slot : inOrder())
        if (slot.own)
            ordered.push_back(slot.own);
    return ordered;
}

int SimStatusBar::serialOf(const Slot& slot) const
{
    if (slot.own)
        return static_cast<const SimStatusItem*>(slot.own)->serial();
    const auto found = extraSerials_.find(slot.extra->number);
    return found == extraSerials_.end() ? 0 : found->second;
}

std::vector<SimStatusBar::Slot> SimStatusBar::inOrder() const
{
    appDefaults().synchronize();
    struct Placed {
        Slot slot;
        std::optional<double> position;
        int serial;
    };
    std::vector<Placed> placed;
    for (const auto& item : items_) {
        Slot slot{item.get(), nullptr, {}};
        placed.push_back({slot, preferredPosition(*item), serialOf(slot)});
    }
    for (const auto& extra : extras_) {
        Slot slot{nullptr, extra.get(), {}};
        placed.push_back({slot, extra->position, serialOf(slot)});
    }
    // Recorded places from the right, then the others oldest first, so the
    // newest sits at the left end.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.position && b.position && *a.position != *b.position)
            return *a.position < *b.position;
        if (a.position.has_value() != b.position.has_value())
            return a.position.has_value();
        return a.serial < b.serial;
    });
    std::vector<Slot> ordered;
    for (const Placed& entry : placed)
        ordered.push_back(entry.slot);
    return ordered;
}

std::vector<SimStatusBar::Slot> SimStatusBar::laidOut() const
{
    std::vector<Slot> laid;
    const auto screen = screens::main();
    if (!screen)
        return laid;
    double right = screen->frame.maxX();
    for (Slot slot : inOrder()) {
        if (slot.own && !slot.own->isVisible())
            continue;
        const double itemWidth = slot.own ? width(*slot.own) : std::max(0.0, slot.extra->width);
        slot.frame = Rect{{right - itemWidth, screen->frame.maxY() - thickness()}, {itemWidth, thickness()}};
        right -= itemWidth;
        laid.push_back(slot);
    }
    return laid;
}

std::optional<SimStatusBar::Slot> SimStatusBar::slotAt(Point point) const
{
    for (const Slot& slot : laidOut()) {
        const Rect& f = slot.frame;
        if (point.x >= f.minX() && point.x < f.maxX() && point.y >= f.minY() && point.y <= f.maxY())
            return slot;
    }
    return std::nullopt;
}

double SimStatusBar::width(const StatusItem& item) const
{
    if (item.length() == statusItemLength::square)
        return thickness();
    if (item.length() == statusItemLength::variable)
        return (item.image().isNull() ? 0 : item.image().deviceIndependentSize().width()) + 2 * imagePadding;
    return std::max(0.0, item.length());
}

std::optional<Rect> SimStatusBar::frameOf(const StatusItem& item) const
{
    if (!item.isVisible())
        return std::nullopt;
    for (const Slot& slot : laidOut())
        if (slot.own == &item)
            return slot.frame;
    return std::nullopt;
}

std::optional<SimStatusBar::Press> SimStatusBar::pressAt(Point point, bool right)
{
    const auto slot = slotAt(point);
    if (!slot)
        return std::nullopt;
    return Press{slot->extra ? slot->extra->number : 0, slot->own, nextEventNumber(), right};
}

void SimStatusBar::mouse(const events::MouseEvent& event)
{
    using Type = events::MouseEvent::Type;
    switch (event.type) {
    case Type::leftDown:
    case Type::rightDown:
        pressed_ = pressAt(event.location, event.type == Type::rightDown);
        if (pressed_ && pressed_->own)
            emit pressed_->own->pressed(pressed_->number);
        break;
    case Type::leftUp:
    case Type::rightUp: {
        const auto press = std::exchange(pressed_, std::nullopt);
        if (press && press->right == (event.type == Type::rightUp))
            release(*press, event);
        break;
    }
    case Type::moved:
    case Type::leftDragged:
        break;
    }
}

void SimStatusBar::release(const Press& press, const events::MouseEvent& event)
{
    if (!press.right && (event.modifiers & modifier::command)) {
        move(press, event.location.x);
        return;
    }
    // A release away from the item presses nothing, as on a real bar.
    const auto under = slotAt(event.location);
    if (!under || under->own != press.own || (under->extra ? under->extra->number : 0) != press.extra)
        return;
    if (press.own) {
        press.own->performClick(press.right ? StatusItemEvent::Type::rightMouseUp : StatusItemEvent::Type::leftMouseUp,
            event.modifiers, press.number);
    } else if (SimBarExtra* pressedExtra = extra(press.extra)) {
        ++pressedExtra->presses;
    }
}

void SimStatusBar::move(const Press& press, double x)
{
    std::vector<Slot> order = laidOut();
    const auto dragged = std::find_if(order.begin(), order.end(), [&press](const Slot& slot) {
        return slot.own == press.own && (slot.extra ? slot.extra->number : 0) == press.extra;
    });
    if (dragged == order.end())
        return;
    const Slot moving = *dragged;
    order.erase(dragged);
    // Right to left: the item goes in front of the first item whose middle
    // lies left of the drop point.
    const auto before = std::find_if(order.begin(), order.end(), [x](const Slot& slot) { return slot.frame.midX() < x; });
    order.insert(before, moving);
    // Every place is recorded again as the distance from the right end.
    double offset = 0;
    for (const Slot& slot : order) {
        if (slot.extra) {
            slot.extra->position = offset;
        } else if (!slot.own->autosaveName().empty()) {
            appDefaults().setDouble("NSStatusItem Preferred Position " + slot.own->autosaveName(), offset);
        }
        offset += slot.frame.size.width;
    }
    for (const auto& item : items_)
        emit item->changed();
}

} // namespace quillmere::desktop

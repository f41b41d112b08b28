#include "platform/desktop/sim/SimStatusBar.h"

#include "platform/desktop/DesktopTexts.h"
#include "platform/desktop/Screens.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>

namespace quillmere::desktop {

namespace {

// Space on either side of a variable-length item's image.
constexpr double imagePadding = 4;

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
    std::erase_if(items_, [item](const std::unique_ptr<SimStatusItem>& own) { return own.get() == item; });
}

double SimStatusBar::thickness() const
{
    return screens::simulatedMenuBarHeight;
}

std::vector<StatusItem*> SimStatusBar::items() const
{
    appDefaults().synchronize();
    struct Placed {
        SimStatusItem* item;
        std::optional<double> position;
    };
    std::vector<Placed> placed;
    for (const auto& item : items_)
        placed.push_back({item.get(), preferredPosition(*item)});
    // Recorded places from the right, then the others oldest first, so the
    // newest sits at the left end.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.position && b.position)
            return *a.position < *b.position;
        if (a.position != b.position)
            return a.position.has_value();
        return a.item->serial() < b.item->serial();
    });
    std::vector<StatusItem*> ordered;
    for (const Placed& entry : placed)
        ordered.push_back(entry.item);
    return ordered;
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
    const auto screen = screens::main();
    if (!screen)
        return std::nullopt;
    double right = screen->frame.maxX();
    for (const StatusItem* other : items()) {
        if (!other->isVisible())
            continue;
        const double itemWidth = width(*other);
        if (other == &item)
            return Rect{{right - itemWidth, screen->frame.maxY() - thickness()}, {itemWidth, thickness()}};
        right -= itemWidth;
    }
    return std::nullopt;
}

} // namespace quillmere::desktop

#include "app/menubar/HiddenItemsPanel.h"

#include "app/base/MenuBarClock.h"
#include "app/base/Preferences.h"
#include "app/kit/ShelfPanel.h"
#include "app/menubar/HiddenItemsView.h"
#include "app/menubar/MenuBarManager.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/MenuBarExtras.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/VirtualKeys.h"

#include <QEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace quillmere {

namespace {

// Positions on the ANSI keyboard.
constexpr std::array<int, 10> digitKeys{18, 19, 20, 21, 23, 22, 26, 28, 25, 29};
constexpr std::array<int, 10> keypadKeys{83, 84, 85, 86, 87, 88, 89, 91, 92, 82};
constexpr std::array<int, 26> letterKeys{0, 11, 8, 2, 14, 3, 5, 4, 34, 38, 40, 37, 46, 45, 31, 35, 12, 15, 1, 17, 32, 9,
    13, 7, 16, 6};

namespace key {
constexpr int left = 123, right = 124, down = 125, up = 126, tab = 48, escape = 53, returnKey = 36, space = 49,
              enter = 76;
}

constexpr double reopenGuardSeconds = 0.4;

template <std::size_t N>
std::optional<int> positionOf(const std::array<int, N>& table, int code)
{
    const auto found = std::find(table.begin(), table.end(), code);
    if (found == table.end())
        return std::nullopt;
    return static_cast<int>(found - table.begin());
}

// Whether the text is one ASCII letter.
bool isAsciiLetter(const std::string& text)
{
    return text.size() == 1 && static_cast<unsigned char>(text[0]) <= 127 && std::isalpha(static_cast<unsigned char>(text[0]));
}

} // namespace

HiddenItemsPanel::HiddenItemsPanel(MenuBarManager& manager)
    : manager_(manager)
    , panel_(std::make_unique<ShelfPanel>())
{
    const QPointer<HiddenItemsPanel> self(this);
    view_ = new HiddenItemsView(
        model_, [&manager] { return manager.preferences().menuBarManagerEnabled(); },
        [self](const HiddenItemsModel::Tile& tile, bool menu) {
            if (self)
                self->open(tile, menu);
        },
        [self] {
            if (self)
                self->close(true);
        });
    panel_->setContentView(view_);
    panel_->installEventFilter(this);
}

HiddenItemsPanel::~HiddenItemsPanel()
{
    removeKeyMonitor();
    removeArrowMonitor();
}

bool HiddenItemsPanel::isRelease(std::int64_t number, const std::optional<desktop::StatusItemEvent>& event)
{
    return event && event->number == number
        && (event->type == desktop::StatusItemEvent::Type::leftMouseUp
            || event->type == desktop::StatusItemEvent::Type::rightMouseUp);
}

void HiddenItemsPanel::toggle(bool includeAlwaysHidden)
{
    if (panel_->isVisible() && model_.expanded() && !closing_) {
        close(true);
        return;
    }
    if (closingPress_ && isRelease(*closingPress_, manager_.currentEvent())) {
        closingPress_.reset();
        return;
    }
    if (MenuBarClock::shared().now() - closedByClickAt_ > reopenGuardSeconds)
        show(includeAlwaysHidden);
}

void HiddenItemsPanel::show(bool includeAlwaysHidden)
{
    closing_ = false;
    model_.motion = !desktop::MenuBarExtras::shared().reducedMotion();
    const auto positions = manager_.positions();
    model_.reload(positions ? std::optional(positions->divider) : std::nullopt,
        positions ? positions->always : std::nullopt, includeAlwaysHidden);
    model_.setLaunching(std::nullopt);
    model_.setDissolving(false);
    model_.setExpanded(false);
    model_.setContentVisible(false);
    place();
    panel_->setIgnoresMouseEvents(false);
    previousApp_ = desktop::Workspace::shared().frontOtherThanSelf(previousApp_);
    activatedSelf_ = false;
    panel_->makeKey();
    panel_->orderFrontRegardless();
    installKeyMonitor();
    installArrowMonitor();
    manager_.setPanelOpen(true);

    auto& clock = MenuBarClock::shared();
    clock.after(60, this, [this] {
        if (!model_.expanded() || closing_ || panel_->isActiveWindow())
            return;
        auto& workspace = desktop::Workspace::shared();
        activatedSelf_ = !workspace.isSelfFront();
        workspace.activateSelf();
        panel_->makeKey();
        panel_->orderFrontRegardless();
    });
    clock.after(0, this, [this] {
        if (closing_)
            return;
        model_.setExpanded(true, model_.motion ? ShelfAnimation::spring(0.36, 0.78) : ShelfAnimation::easeOut(0.15));
        MenuBarClock::shared().after(model_.motion ? 50 : 0, this, [this] {
            if (model_.expanded() && !closing_)
                model_.setContentVisible(true);
        });
    });
}

void HiddenItemsPanel::place()
{
    const auto arrow = manager_.toggleFrame();
    const auto all = desktop::screens::all();
    std::optional<desktop::Screen> screen;
    if (arrow) {
        for (const auto& candidate : all) {
            const auto& f = candidate.frame;
            if (f.minX() < arrow->maxX() && arrow->minX() < f.maxX() && f.minY() < arrow->maxY() && arrow->minY() < f.maxY()) {
                screen = candidate;
                break;
            }
        }
    }
    if (!screen && !all.empty())
        screen = all.front();
    if (!screen)
        return;
    const desktop::Rect& v = screen->visibleFrame;
    const desktop::Rect& f = screen->frame;
    const int count = static_cast<int>(model_.tiles().size());
    const QSizeF ribbon = HiddenItemsGeometry::ribbonSize(count, HiddenItemsGeometry::columnsFor(count));
    const double anchorX = arrow ? arrow->midX() : v.maxX() - 120;
    const double anchorWidth = arrow ? arrow->size.width : 24;
    double right = std::min(v.maxX() - 10, anchorX + 48);
    right = std::max(right, v.minX() + 10 + ribbon.width());
    const double centre = right - ribbon.width() / 2;
    const double menuBar = std::max(f.maxY() - v.maxY(), desktop::StatusBar::system().thickness());
    model_.geometry = {ribbon, anchorWidth, menuBar, anchorX - centre};
    const double width = ribbon.width() + 140 + 2 * std::abs(anchorX - centre);
    const double height = ribbon.height() + menuBar + 90;
    panel_->resize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    panel_->setFrameOrigin({centre - width / 2, f.maxY() - height});
}

void HiddenItemsPanel::installKeyMonitor()
{
    removeKeyMonitor();
    const QPointer<HiddenItemsPanel> self(this);
    keyMonitor_ = std::make_unique<desktop::LocalKeyMonitor>([self](const desktop::KeyEvent& event, QWidget* window) {
        return self && window == self->panel_.get() && self->handle(event);
    });
}

void HiddenItemsPanel::removeKeyMonitor()
{
    if (keyMonitor_) {
        keyMonitor_->remove();
        keyMonitor_.reset();
    }
}

void HiddenItemsPanel::installArrowMonitor()
{
    removeArrowMonitor();
    const auto roles = manager_.roles();
    if (!roles)
        return;
    arrowMonitor_ = connect(roles->first, &desktop::StatusItem::pressed, this, [this](std::int64_t number) {
        const auto frame = manager_.toggleFrame();
        if (!panel_->isVisible() || !model_.expanded() || closing_ || !frame)
            return;
        if (!frame->contains(desktop::screens::pointerLocation()))
            return;
        closedByClickAt_ = MenuBarClock::shared().now();
        closingPress_ = number;
        close(true);
    });
}

void HiddenItemsPanel::removeArrowMonitor()
{
    disconnect(arrowMonitor_);
}

std::optional<int> HiddenItemsPanel::itemIndex(const desktop::KeyEvent& event)
{
    if (const auto digit = positionOf(digitKeys, event.keyCode))
        return digit;
    if (const auto pad = positionOf(keypadKeys, event.keyCode))
        return pad;
    if (event.modifiers & (desktop::modifier::control | desktop::modifier::option | desktop::modifier::command))
        return std::nullopt;
    // Letters go by what the layout types; keys of layouts without Latin
    // letters by their place on the ANSI keyboard.
    if (isAsciiLetter(event.charactersIgnoringModifiers))
        return MenuBarLayout::panelIndex(event.charactersIgnoringModifiers);
    if (const auto letter = positionOf(letterKeys, event.keyCode))
        return 10 + *letter;
    return std::nullopt;
}

void HiddenItemsPanel::moveSelection(int step)
{
    model_.move(step);
}

bool HiddenItemsPanel::handle(const desktop::KeyEvent& event)
{
    const bool shift = event.modifiers & desktop::modifier::shift;
    const int count = static_cast<int>(model_.tiles().size());
    const int row = count <= 1 ? 1 : std::min(count, 7);
    if (const auto index = itemIndex(event)) {
        if (*index >= 0 && *index < count)
            open(model_.tiles()[*index], shift);
        return true;
    }
    switch (event.keyCode) {
    case key::left:
        moveSelection(-1);
        return true;
    case key::right:
        moveSelection(1);
        return true;
    case key::down:
        moveSelection(row);
        return true;
    case key::up:
        moveSelection(-row);
        return true;
    case key::tab:
        moveSelection(shift ? -1 : 1);
        return true;
    case key::escape:
        close(true);
        return true;
    case key::returnKey:
    case key::space:
    case key::enter: {
        const int selected = model_.selected();
        if (selected >= 0 && selected < count)
            open(model_.tiles()[selected], shift);
        return true;
    }
    default:
        break;
    }
    if ((event.modifiers & desktop::modifier::command) && event.charactersIgnoringModifiers == "w") {
        close(true);
        return true;
    }
    return false;
}

void HiddenItemsPanel::open(const HiddenItemsModel::Tile& tile, bool menu)
{
    if (closing_ || model_.launching())
        return;
    const auto& tiles = model_.tiles();
    if (const auto found = std::find(tiles.begin(), tiles.end(), tile); found != tiles.end())
        model_.setSelected(static_cast<int>(found - tiles.begin()));
    model_.setLaunching(tile.item.windowID);
    removeKeyMonitor();
    handBackFocus(menu);
    manager_.summon(tile.item, tile.place == MenuBarLayout::Place::alwaysHidden, menu);
    model_.setDissolving(true, ShelfAnimation::easeOut(model_.motion ? 0.16 : 0.1));
    MenuBarClock::shared().after(model_.motion ? 160 : 0, this, [this] { close(false); });
}

void HiddenItemsPanel::close(bool giveBackFocus, std::function<void()> then)
{
    if (!panel_->isVisible() || closing_) {
        if (then)
            then();
        return;
    }
    closing_ = true;
    removeKeyMonitor();
    removeArrowMonitor();
    manager_.setPanelOpen(false);
    handBackFocus(giveBackFocus);
    const bool motion = model_.motion;
    model_.setContentVisible(false, ShelfAnimation::easeIn(motion ? 0.14 : 0.1));
    auto& clock = MenuBarClock::shared();
    clock.after(motion ? 80 : 0, this, [this, motion, then = std::move(then)]() mutable {
        // A ribbon dissolving after a pick just goes.
        const ShelfAnimation folding = model_.dissolving() ? ShelfAnimation{}
                                       : motion             ? ShelfAnimation::spring(0.34, 0.9)
                                                            : ShelfAnimation::easeIn(0.12);
        model_.setExpanded(false, folding);
        const int orderOut = motion ? (model_.launching() ? 450 : 300) : 120;
        MenuBarClock::shared().after(orderOut, this, [this, then = std::move(then)] {
            if (!closing_)
                return;
            closing_ = false;
            panel_->orderOut();
            manager_.setPanelOpen(false);
            model_.setLaunching(std::nullopt);
            model_.setDissolving(false);
            if (then)
                then();
        });
    });
}

void HiddenItemsPanel::handBackFocus(bool give)
{
    // Only when the panel made this app active itself.
    const bool activated = std::exchange(activatedSelf_, false);
    if (give && activated && previousApp_)
        desktop::Workspace::shared().activate(previousApp_->pid);
}

void HiddenItemsPanel::resignedKey()
{
    if (!model_.expanded() || closing_ || model_.launching())
        return;
    closedByClickAt_ = MenuBarClock::shared().now();
    close(true);
}

bool HiddenItemsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_.get() && event->type() == QEvent::WindowDeactivate)
        resignedKey();
    return QObject::eventFilter(watched, event);
}

} // namespace quillmere

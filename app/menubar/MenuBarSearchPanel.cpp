#include "app/menubar/MenuBarSearchPanel.h"

#include "app/base/L.h"
#include "app/base/MenuBarClock.h"
#include "app/base/Preferences.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/PermissionHelp.h"
#include "app/kit/Toast.h"
#include "app/menubar/MenuBarItems.h"
#include "app/menubar/MenuBarManager.h"
#include "app/menubar/MenuBarSearchView.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/Workspace.h"

#include <QEvent>

namespace quillmere {

namespace {

namespace key {
constexpr int returnKey = 36, enter = 76, escape = 53, down = 125, up = 126;
}

constexpr int retryAfterTurningOnMs = 800;
constexpr int revealSettleMs = 400;
constexpr int reloadAfterDragMs = 500;
constexpr double revealSeconds = 6;
constexpr double sideMargin = 6;

void couldNotFind()
{
    Toast::show(L("Could not find that item in the menu bar any more"), QStringLiteral("exclamationmark.triangle"));
}

// The row's item in a fresh read: the one with its number among those of
// its owner and title, else the only one with that owner and title.
// Untitled items of one application differ by their number alone.
std::optional<MenuBarLayout::Item> findAgain(const MenuBarLayout::Item& wanted, const std::vector<MenuBarLayout::Item>& fresh)
{
    std::vector<const MenuBarLayout::Item*> matches;
    for (const auto& item : fresh)
        if (item.owner == wanted.owner && item.title == wanted.title)
            matches.push_back(&item);
    for (const auto* item : matches)
        if (item->windowID == wanted.windowID)
            return *item;
    if (matches.size() == 1)
        return *matches.front();
    return std::nullopt;
}

} // namespace

MenuBarSearchPanel::MenuBarSearchPanel(MenuBarManager& manager)
    : manager_(manager)
{
}

MenuBarSearchPanel::~MenuBarSearchPanel()
{
    close();
}

void MenuBarSearchPanel::bringForward()
{
    desktop::Workspace::shared().activateSelf();
    panel_->orderFrontRegardless();
    panel_->makeKey();
}

void MenuBarSearchPanel::show()
{
    if (panel_) {
        bringForward();
        return;
    }
    const auto positions = manager_.positions();
    model_.setQuery({});
    model_.reload(positions ? std::optional(positions->divider) : std::nullopt,
        positions ? positions->always : std::nullopt);
    const bool needsAccess = !MenuBarItems::accessibilityAllowed();

    const QPointer<MenuBarSearchPanel> self(this);
    view_ = new MenuBarSearchView(
        model_, needsAccess,
        [self](const MenuBarSearchModel::Row& row) {
            if (self)
                self->choose(row);
        },
        [self](const MenuBarSearchModel::Row& row, bool hide) {
            if (self)
                self->move(row, hide, false);
        },
        [self] {
            if (self)
                self->close();
        });
    panel_ = std::make_unique<FloatingPanel>(QSize(width, height));
    panel_->setLevel(FloatingPanel::statusLevel);
    panel_->setContentView(view_);

    auto screen = desktop::screens::underPointer();
    if (!screen) {
        const auto all = desktop::screens::all();
        if (!all.empty())
            screen = all.front();
    }
    if (screen) {
        const desktop::Rect& visible = screen->visibleFrame;
        panel_->setFrameOrigin({visible.midX() - width / 2.0, visible.maxY() - height - 60});
    }
    bringForward();
    keyMonitor_ = std::make_unique<desktop::LocalKeyMonitor>([self](const desktop::KeyEvent& event, QWidget*) {
        return self && self->handle(event);
    });
    panel_->installEventFilter(this);
}

bool MenuBarSearchPanel::handle(const desktop::KeyEvent& event)
{
    switch (event.keyCode) {
    case key::returnKey:
    case key::enter: {
        const int selected = model_.selected();
        if (selected >= 0 && selected < static_cast<int>(model_.rows().size()))
            choose(model_.rows()[selected]);
        return true;
    }
    case key::escape:
        close();
        return true;
    case key::down:
        model_.move(1);
        return true;
    case key::up:
        model_.move(-1);
        return true;
    default:
        return false;
    }
}

bool MenuBarSearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (panel_ && watched == panel_.get() && event->type() == QEvent::WindowDeactivate && !movingItem_) {
        const QPointer<MenuBarSearchPanel> self(this);
        // Not from inside the window's own event handling: closing destroys it.
        MenuBarClock::shared().after(0, this, [self] {
            if (self && !self->movingItem_)
                self->close();
        });
    }
    return QObject::eventFilter(watched, event);
}

void MenuBarSearchPanel::choose(const MenuBarSearchModel::Row& row)
{
    close();
    manager_.open(row.item, row.place == MenuBarLayout::Place::alwaysHidden);
}

void MenuBarSearchPanel::close()
{
    if (keyMonitor_) {
        keyMonitor_->remove();
        keyMonitor_.reset();
    }
    if (panel_) {
        panel_->removeEventFilter(this);
        panel_->orderOut();
        // The view may be running the click that closes it.
        panel_.release()->deleteLater();
        view_ = nullptr;
    }
}

void MenuBarSearchPanel::move(const MenuBarSearchModel::Row& row, bool hide, bool turnedOn)
{
    if (movingItem_ && !turnedOn)
        return;
    if (!MenuBarItems::accessibilityAllowed()) {
        desktop::Permissions::shared().promptForAccessibility();
        permission_help::announce();
        return;
    }
    if (!manager_.positions()) {
        Preferences& preferences = manager_.preferences();
        if (turnedOn || preferences.menuBarManagerEnabled()) {
            Toast::show(L("No room in the menu bar for Quillmere's divider right now"),
                QStringLiteral("exclamationmark.triangle"));
            return;
        }
        preferences.setMenuBarManagerEnabled(true);
        Toast::show(L("Hiding menu bar items is now on"), QStringLiteral("eye.slash"));
        movingItem_ = true;
        MenuBarClock::shared().after(retryAfterTurningOnMs, this, [this, row, hide] {
            movingItem_ = false;
            move(row, hide, true);
        });
        return;
    }
    manager_.reveal(true, revealSeconds);
    movingItem_ = true;
    MenuBarClock::shared().after(revealSettleMs, this, [this, row, hide] { dragInto(row, hide); });
}

void MenuBarSearchPanel::dragInto(const MenuBarSearchModel::Row& row, bool hide)
{
    const auto positions = manager_.positions();
    if (!positions) {
        movingItem_ = false;
        couldNotFind();
        return;
    }
    const auto item = findAgain(row.item, MenuBarItems::all());
    if (!item) {
        movingItem_ = false;
        couldNotFind();
        return;
    }
    const double x = hide ? positions->divider - sideMargin
                          : positions->divider + MenuBarManager::dividerLength + sideMargin;
    MenuBarItems::drag(*item, x);
    MenuBarClock::shared().after(reloadAfterDragMs, this, [this] {
        const std::string query = model_.query();
        const auto placed = manager_.positions();
        model_.reload(placed ? std::optional(placed->divider) : std::nullopt, placed ? placed->always : std::nullopt);
        model_.setQuery(query);
        movingItem_ = false;
        if (panel_)
            bringForward();
    });
}

} // namespace quillmere

#include "app/menubar/MenuBarManager.h"

#include "app/base/Alert.h"
#include "app/base/L.h"
#include "app/base/MenuBarClock.h"
#include "app/base/Preferences.h"
#include "app/base/ShortcutCenter.h"
#include "app/kit/MenuAction.h"
#include "platform/desktop/DesktopTexts.h"
#include "platform/desktop/PointerMonitor.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <set>

namespace quillmere {

namespace {

const std::string positionKeyPrefix = "NSStatusItem Preferred Position ";

struct Seed {
    const char* name;
    double position;
};
// The arrow rightmost, the divider just left of it, on first use.
constexpr Seed seeds[] = {{MenuBarManager::toggleName, 0.0}, {MenuBarManager::dividerName, 1.0}};

constexpr int hoverOpenMs = 350;
constexpr int hoverCloseMs = 1200;
constexpr int changeCheckMs = 3000;
constexpr double changeRevealSeconds = 5;
constexpr int changeRevealEndMs = 5200;
constexpr double collapseRetrySeconds = 2;

QPixmap arrowImage(bool open)
{
    const double ratio = qApp ? qApp->devicePixelRatio() : 1;
    return desktop::symbolPixmap(open ? "chevron.right" : "chevron.left", 14, Qt::black, ratio);
}

std::optional<desktop::Screen> screenUnder(desktop::Point pointer)
{
    for (const desktop::Screen& screen : desktop::screens::all()) {
        const desktop::Rect& f = screen.frame;
        // The top edge counts as inside, unlike Rect::contains.
        if (pointer.x >= f.minX() && pointer.x < f.maxX() && pointer.y >= f.minY() && pointer.y <= f.maxY())
            return screen;
    }
    return std::nullopt;
}

} // namespace

MenuBarManager::MenuBarManager(Preferences* preferences)
    : preferences_(preferences ? *preferences : Preferences::shared())
{
    searchChord = [] () -> std::optional<std::string> {
        const auto chord = ShortcutCenter().chord(ShortcutAction::searchMenuBar);
        if (!chord)
            return std::nullopt;
        return chord->display();
    };
    // Announced before the value is stored: apply on the next turn.
    connect(&preferences_, &Preferences::willChange, this,
        [this] { QMetaObject::invokeMethod(this, &MenuBarManager::apply, Qt::QueuedConnection); });
    apply();
}

MenuBarManager::~MenuBarManager()
{
    tearDown();
}

desktop::StatusItem* MenuBarManager::makeItem(double length, const char* autosaveName)
{
    desktop::StatusItem* item = desktop::StatusBar::system().statusItem(length);
    item->setAutosaveName(autosaveName);
    item->setSendsActionOn(desktop::statusItemSends::leftMouseUp | desktop::statusItemSends::rightMouseUp);
    return item;
}

void MenuBarManager::apply()
{
    if (!preferences_.menuBarManagerEnabled()) {
        tearDown();
        return;
    }
    if (pair_.empty()) {
        UserDefaults& defaults = desktop::appDefaults();
        for (const Seed& seed : seeds) {
            const std::string key = positionKeyPrefix + seed.name;
            if (!defaults.object(key))
                defaults.setDouble(key, seed.position);
        }
        desktop::StatusItem* arrow = makeItem(desktop::statusItemLength::square, toggleName);
        desktop::StatusItem* divider = makeItem(dividerLength, dividerName);
        pair_ = {arrow, divider};
        watchApps();
        if (!watchingScreens_ && qApp) {
            watchingScreens_ = true;
            const auto screensChanged = [this] { update(); };
            connect(qApp, &QGuiApplication::screenAdded, this, screensChanged);
            connect(qApp, &QGuiApplication::screenRemoved, this, screensChanged);
            connect(qApp, &QGuiApplication::primaryScreenChanged, this, screensChanged);
        }
    }
    if (!preferences_.menuBarAlwaysHidden()) {
        if (alwaysDivider_) {
            desktop::StatusBar::system().removeStatusItem(alwaysDivider_);
            alwaysDivider_ = nullptr;
        }
    } else if (!alwaysDivider_) {
        desktop::StatusItem* always = desktop::StatusBar::system().statusItem(dividerLength);
        always->setAutosaveName(alwaysDividerName);
        always->setImage(dividerImage(true), true);
        always->setAppearsDisabled(true);
        always->setAccessibilityDescription(QStringLiteral("Menu bar items left of this stay hidden"));
        alwaysDivider_ = always;
    }
    watchHover(preferences_.menuBarRevealOnHover());
    watchChanges(preferences_.menuBarRevealOnChange());
    update();
}

void MenuBarManager::tearDown()
{
    auto& bar = desktop::StatusBar::system();
    if (alwaysDivider_)
        bar.removeStatusItem(alwaysDivider_);
    for (desktop::StatusItem* item : pair_)
        bar.removeStatusItem(item);
    pair_.clear();
    alwaysDivider_ = nullptr;
    watchHover(false);
    ++changeTimer_;
    changeWatching_ = false;
    lastLabels_.clear();
    labelsRecorded_ = false;
    disconnect(appWatch_);
    ++collapseTimer_;
    expanded_ = true;
    menu_.reset();
}

std::optional<double> MenuBarManager::preferredPosition(const desktop::StatusItem& item)
{
    if (item.autosaveName().empty())
        return std::nullopt;
    const auto value = desktop::appDefaults().object(positionKeyPrefix + item.autosaveName());
    if (!value || !value->isNumber())
        return std::nullopt;
    return value->number();
}

void MenuBarManager::settleRoles()
{
    if (pair_.size() != 2)
        return;
    const auto p0 = preferredPosition(*pair_[0]);
    const auto p1 = preferredPosition(*pair_[1]);
    if (p0 && p1) {
        toggleIndex_ = *p1 < *p0 ? 1 : 0;
        return;
    }
    if (pair_[0]->length() == collapsedLength || pair_[1]->length() == collapsedLength)
        return;
    const auto f0 = pair_[0]->frame();
    const auto f1 = pair_[1]->frame();
    if (!f0 || !f1)
        return;
    toggleIndex_ = f0->maxX() < f1->maxX() ? 1 : 0;
}

std::optional<std::pair<desktop::StatusItem*, desktop::StatusItem*>> MenuBarManager::roles() const
{
    if (pair_.size() != 2)
        return std::nullopt;
    return std::pair{pair_[toggleIndex_], pair_[1 - toggleIndex_]};
}

void MenuBarManager::update()
{
    settleRoles();
    const auto current = roles();
    if (!current)
        return;
    auto [arrow, divider] = *current;
    arrow->setAction([self = QPointer(this)](const desktop::StatusItemEvent& event) {
        if (self)
            self->toggleClicked(event);
    });
    arrow->setAppearsDisabled(false);
    arrow->setAccessibilityDescription(L("Show or hide menu bar items"));
    arrow->setLength(desktop::statusItemLength::square);
    divider->setAction({});
    divider->setAppearsDisabled(true);
    divider->setAccessibilityDescription(L("Menu bar items left of this are hidden"));

    std::optional<std::string> front;
    if (const auto app = desktop::Workspace::shared().frontmostApplication(); app && !app->bundleIdentifier.empty())
        front = app->bundleIdentifier;
    std::set<std::string> revealApps;
    for (const QString& identifier : preferences_.menuBarRevealApps())
        revealApps.insert(identifier.toStdString());
    bool want = MenuBarLayout::shouldExpand(manual, hovering, preferences_.menuBarRevealOnHover(), front, revealApps);
    want = want || (changeRevealUntil_ && *changeRevealUntil_ > MenuBarClock::shared().now());
    if (heldShut)
        want = want && manual;

    bool open = want;
    const auto alwaysAt = alwaysDivider_ ? preferredPosition(*alwaysDivider_) : std::nullopt;
    const auto dividerAt = preferredPosition(*divider);
    if (!want && alwaysDivider_ && alwaysAt && dividerAt && !(*alwaysAt > *dividerAt)) {
        // The always-hidden divider lies right of the divider: closing would
        // hide what should show, so stay open and say how to mend it.
        arrow->setToolTip(L("Quillmere: ⌘-drag the thin divider to the left of this arrow to hide icons"));
        open = true;
    } else {
        arrow->setToolTip(open ? L("Hide menu bar items (⌥-click: also the always hidden ones)")
                               : L("Show hidden menu bar items"));
    }
    expanded_ = open;

    if (open) {
        divider->setLength(dividerLength);
        divider->setImage(dividerImage(false), true);
    } else {
        divider->setLength(collapsedLength);
        divider->setImage(QPixmap(), true);
    }
    if (alwaysDivider_) {
        if (open && showingAlwaysHidden) {
            alwaysDivider_->setLength(dividerLength);
            alwaysDivider_->setImage(dividerImage(true), true);
        } else {
            alwaysDivider_->setLength(collapsedLength);
            alwaysDivider_->setImage(QPixmap(), true);
        }
    }
    const bool pointsRight = open || panelOpen_;
    arrow->setImage(arrowImage(pointsRight), true);
    arrow->setAccessibilityDescription(L("Show or hide menu bar items"));
    arrowSymbol_ = pointsRight ? L("Hide") : L("Show");
    arrow->setHighlighted(panelOpen_);
    divider->setHighlighted(false);

    if (!open) {
        ++collapseTimer_;
    } else if (manual && preferences_.menuBarAutoHideSeconds() > 0) {
        scheduleCollapse(preferences_.menuBarAutoHideSeconds());
    }
}

void MenuBarManager::setPanelOpen(bool open)
{
    if (panelOpen_ == open)
        return;
    panelOpen_ = open;
    update();
}

std::optional<MenuBarManager::Positions> MenuBarManager::positions() const
{
    const auto current = roles();
    if (!current)
        return std::nullopt;
    const auto arrowFrame = current->first->frame();
    const auto dividerFrame = current->second->frame();
    if (!arrowFrame || !dividerFrame)
        return std::nullopt;
    Positions found{arrowFrame->minX(), dividerFrame->minX(), std::nullopt};
    if (alwaysDivider_)
        if (const auto alwaysFrame = alwaysDivider_->frame())
            found.always = alwaysFrame->minX();
    return found;
}

std::optional<desktop::Rect> MenuBarManager::toggleFrame() const
{
    const auto current = roles();
    if (!current)
        return std::nullopt;
    const auto frame = current->first->frame();
    if (!frame || frame->minX() == 0)
        return std::nullopt;
    return frame;
}

std::optional<std::pair<double, double>> MenuBarManager::recordedOrderForTesting() const
{
    const auto current = roles();
    if (!current)
        return std::nullopt;
    const auto toggle = preferredPosition(*current->first);
    const auto divider = preferredPosition(*current->second);
    if (!toggle || !divider)
        return std::nullopt;
    return std::pair{*toggle, *divider};
}

std::optional<QString> MenuBarManager::toggleSymbolForTesting() const
{
    if (!roles())
        return std::nullopt;
    return arrowSymbol_;
}

void MenuBarManager::toggleClicked(const desktop::StatusItemEvent& event)
{
    currentEvent_ = event;
    struct Forget {
        std::optional<desktop::StatusItemEvent>& event;
        ~Forget() { event.reset(); }
    } forget{currentEvent_};
    const bool control = event.modifiers & desktop::modifier::control;
    const bool option = event.modifiers & desktop::modifier::option;
    if (event.type == desktop::StatusItemEvent::Type::rightMouseUp || control) {
        showMenu();
        return;
    }
    if (preferences_.menuBarHiddenPanel() && !expanded_) {
        showHiddenPanel(option);
        return;
    }
    if (option) {
        showingAlwaysHidden = !showingAlwaysHidden;
        if (showingAlwaysHidden)
            manual = true;
    } else {
        const bool wasOpen = expanded_;
        manual = !wasOpen;
        if (wasOpen)
            shutByHand();
        else
            heldShut = false;
    }
    update();
}

void MenuBarManager::shutByHand()
{
    showingAlwaysHidden = false;
    heldShut = true;
    hovering = false;
    ++hoverTimer_;
    changeRevealUntil_.reset();
    ++collapseTimer_;
}

void MenuBarManager::scheduleCollapse(double seconds)
{
    const int generation = ++collapseTimer_;
    MenuBarClock::shared().after(static_cast<int>(std::lround(seconds * 1000)), this, [this, generation] {
        if (generation != collapseTimer_)
            return;
        if (pointerInMenuBar() && !ignoresPointerForTesting) {
            scheduleCollapse(collapseRetrySeconds);
            return;
        }
        manual = false;
        showingAlwaysHidden = false;
        hovering = false;
        update();
    });
}

bool MenuBarManager::pointerInMenuBar()
{
    const desktop::Point pointer = desktop::screens::pointerLocation();
    const auto screen = screenUnder(pointer);
    if (!screen)
        return false;
    const double bar = std::max(desktop::StatusBar::system().thickness(),
        screen->frame.maxY() - screen->visibleFrame.maxY());
    return pointer.y >= screen->frame.maxY() - bar;
}

void MenuBarManager::watchApps()
{
    disconnect(appWatch_);
    appWatch_ = connect(&desktop::Workspace::shared(), &desktop::Workspace::frontApplicationChanged, this, [this] {
        heldShut = false;
        update();
    });
}

void MenuBarManager::watchHover(bool on)
{
    pointerMonitor_.reset();
    if (on)
        pointerMonitor_ = std::make_unique<desktop::GlobalPointerMonitor>(
            [this](desktop::Point) { pointerMoved(); }, nullptr);
}

void MenuBarManager::pointerMoved()
{
    const bool inBar = pointerInMenuBar();
    const desktop::Point pointer = desktop::screens::pointerLocation();
    const auto screen = screenUnder(pointer);
    const bool right = inBar && screen && pointer.x > screen->frame.midX();
    if (heldShut) {
        if (!inBar)
            heldShut = false;
        return;
    }
    auto& clock = MenuBarClock::shared();
    if (right && !hovering) {
        const int generation = ++hoverTimer_;
        clock.after(hoverOpenMs, this, [this, generation] {
            if (generation == hoverTimer_ && pointerInMenuBar()) {
                hovering = true;
                update();
            }
        });
    } else if (!right && hovering) {
        const int generation = ++hoverTimer_;
        clock.after(hoverCloseMs, this, [this, generation] {
            if (generation == hoverTimer_ && !pointerInMenuBar()) {
                hovering = false;
                update();
            }
        });
    } else if (!right) {
        ++hoverTimer_;
    }
}

void MenuBarManager::watchChanges(bool on)
{
    const int generation = ++changeTimer_;
    lastLabels_.clear();
    labelsRecorded_ = false;
    changeWatching_ = on;
    if (on)
        armChangeTimer(generation);
}

void MenuBarManager::armChangeTimer(int generation)
{
    MenuBarClock::shared().after(changeCheckMs, this, [this, generation] {
        if (generation != changeTimer_)
            return;
        lookForChanges();
        armChangeTimer(generation);
    });
}

void MenuBarManager::lookForChanges()
{
    const auto placed = positions();
    if (!MenuBarItems::accessibilityAllowed() || !placed)
        return;
    const std::string self = desktop::Workspace::shared().currentApplication().bundleIdentifier;
    std::vector<MenuBarLayout::Item> hidden;
    for (auto& item : MenuBarItems::all()) {
        if (item.frame.maxX() <= placed->divider + 1 && !(item.bundleID && *item.bundleID == self))
            hidden.push_back(std::move(item));
    }
    std::stable_sort(hidden.begin(), hidden.end(),
        [](const MenuBarLayout::Item& a, const MenuBarLayout::Item& b) { return a.frame.minX() < b.frame.minX(); });
    std::map<std::string, std::string> labels;
    std::map<std::string, int> counters;
    for (const auto& item : hidden) {
        int& counter = counters[item.owner];
        labels[item.owner + "#" + std::to_string(counter)] = item.title.value_or("");
        ++counter;
    }
    const std::set<std::string> changedKeys = MenuBarLayout::changed(lastLabels_, labels);
    lastLabels_ = labels;
    if (changedKeys.empty() || expanded_)
        return;
    const std::string& first = *changedKeys.begin();
    std::string owner;
    for (std::size_t start = 0; start <= first.size();) {
        const std::size_t hash = std::min(first.find('#', start), first.size());
        if (hash > start) {
            owner = first.substr(start, hash - start);
            break;
        }
        start = hash + 1;
    }
    lastChange_ = owner + ": " + labels[first];
    changeRevealUntil_ = MenuBarClock::shared().now() + changeRevealSeconds;
    update();
    if (const auto current = roles())
        current->first->setToolTip(L("Changed: %@", lastChange_.value_or("")));
    MenuBarClock::shared().after(changeRevealEndMs, this, [this] { update(); });
}

std::unique_ptr<QMenu> MenuBarManager::makeMenu()
{
    auto menu = std::make_unique<QMenu>();
    const QPointer<MenuBarManager> self(this);
    const auto add = [&menu](const QString& title, const char* symbol, std::function<void()> action) {
        QAction* item = MenuAction::addItem(*menu, title, std::move(action));
        item->setIcon(desktop::systemSymbol(symbol));
    };
    add(L("Search Menu Bar…"), "magnifyingglass", [self] {
        if (self)
            self->openSearch();
    });
    add(expanded_ ? L("Hide Items") : L("Show Items"), expanded_ ? "chevron.right" : "chevron.left",
        [self, hide = expanded_] {
            if (!self)
                return;
            if (hide) {
                self->manual = false;
                self->showingAlwaysHidden = false;
                self->hovering = false;
            } else {
                self->manual = true;
                self->heldShut = false;
                self->showingAlwaysHidden = false;
            }
            self->update();
        });
    if (alwaysDivider_) {
        add(showingAlwaysHidden ? L("Hide Always Hidden Items") : L("Show Always Hidden Items"), "eye", [self] {
            if (!self)
                return;
            self->manual = true;
            self->heldShut = false;
            self->showingAlwaysHidden = !self->showingAlwaysHidden;
            self->update();
        });
    }
    menu->addSeparator();
    add(L("How to Arrange…"), "questionmark.circle", [self] {
        if (self)
            self->showArrangementHelp();
    });
    add(L("Menu Bar Settings…"), "gearshape", [self] {
        if (self)
            self->openSettings();
    });
    return menu;
}

void MenuBarManager::showMenu()
{
    menu_ = makeMenu();
    const auto current = roles();
    if (!current)
        return;
    current->first->popUpMenu(*menu_);
}

QString MenuBarManager::arrangementText() const
{
    const auto chord = searchChord ? searchChord() : std::nullopt;
    const std::string search = chord && !chord->empty() ? "Search Menu Bar (" + *chord + ")" : "Search Menu Bar";
    return QString::fromStdString("Hold Ctrl and drag icons in the menu bar.\n\n"
                                  "Icons left of the thin divider (│) are hidden when you click ‹. With the "
                                  "always-hidden section on, icons left of the dotted divider (┆) stay hidden "
                                  "until you Alt+click the arrow.\n\n"
        + search + " finds any item, also ones behind the camera notch, and clicks it for you.");
}

void MenuBarManager::showArrangementHelp()
{
    Alert alert;
    alert.messageText = L("Arranging menu bar items");
    alert.informativeText = arrangementText();
    alert.alertStyle = Alert::Style::informational;
    desktop::Workspace::shared().activateSelf();
    alert.runModal();
}

QPixmap MenuBarManager::dividerImage(bool dotted)
{
    const double ratio = qApp ? qApp->devicePixelRatio() : 1;
    QPixmap image(QSize(static_cast<int>(std::ceil(2 * ratio)), static_cast<int>(std::ceil(16 * ratio))));
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    if (dotted) {
        for (double y : {0.0, 4.0, 8.0, 12.0})
            painter.drawRect(QRectF(0.5, y, 1, 2));
    } else {
        QPainterPath path;
        path.addRoundedRect(QRectF(0.5, 0, 1, 16), 0.5, 0.5);
        painter.drawPath(path);
    }
    return image;
}

} // namespace quillmere

#include "app/selftest/MenuBarSuite.h"
#include "app/selftest/ResultText.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/base/TitleFit.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/Paster.h"
#include "app/menubar/HiddenItemsModel.h"
#include "app/menubar/HiddenItemsPanel.h"
#include "app/menubar/MenuBarItems.h"
#include "app/menubar/MenuBarManager.h"
#include "app/menubar/MenuBarSearchModel.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/statusitem/StatusItemController.h"
#include "core/history/ClipStore.h"
#include "core/support/Uuid.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/DesktopTexts.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/Workspace.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "platform/foundation/UserDefaults.h"

#include <QFontMetricsF>
#include <QMenu>

#include <cmath>
#include <sstream>

namespace quillmere::SelfTest {

namespace {

using desktop::KeyEvent;
using desktop::StatusItem;
using Item = MenuBarLayout::Item;
namespace modifier = desktop::modifier;

constexpr double kMenuWidth = 320;
const std::string kPositionPrefix = "NSStatusItem Preferred Position ";

// Every status-item place the desktop remembers, put back as found: an item
// seeded here would otherwise move the user's real items at the next start.
class PositionKeeper {
public:
    explicit PositionKeeper(UserDefaults* defaults) : defaults_(defaults)
    {
        if (defaults_)
            saved_ = positions();
    }
    ~PositionKeeper()
    {
        if (!defaults_)
            return;
        for (const auto& [key, value] : positions())
            if (!saved_.contains(key))
                defaults_->remove(key);
        for (const auto& [key, value] : saved_)
            if (defaults_->object(key) != value)
                defaults_->set(key, value);
    }
    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

private:
    std::map<std::string, PropertyValue> positions() const
    {
        std::map<std::string, PropertyValue> found;
        for (const auto& [key, value] : defaults_->dictionaryRepresentation())
            if (key.starts_with(kPositionPrefix))
                found.emplace(key, value);
        return found;
    }

    UserDefaults* defaults_;
    std::map<std::string, PropertyValue> saved_;
};

std::string number(double value)
{
    std::ostringstream text;
    text << value;
    if (value == std::floor(value) && std::abs(value) < 1e15)
        text << ".0";
    return text.str();
}

KeyEvent keyDown(const std::string& characters, int keyCode, desktop::ModifierFlags modifiers = 0)
{
    KeyEvent event;
    event.keyCode = keyCode;
    event.modifiers = modifiers;
    event.characters = characters;
    event.charactersIgnoringModifiers = characters;
    return event;
}

class Section {
public:
    explicit Section(MenuBarManager& manager) : manager_(manager) {}

    void clickArrow()
    {
        const bool wasOpen = manager_.expanded();
        manager_.manual = !wasOpen;
        if (wasOpen)
            manager_.shutByHand();
        else
            manager_.heldShut = false;
        manager_.update();
    }
    void openByHand(bool alwaysHidden = false)
    {
        manager_.manual = true;
        manager_.heldShut = false;
        manager_.showingAlwaysHidden = alwaysHidden;
        manager_.update();
    }
    void close()
    {
        manager_.manual = false;
        manager_.showingAlwaysHidden = false;
        manager_.hovering = false;
        manager_.update();
    }
    bool open() const { return manager_.expanded(); }

private:
    MenuBarManager& manager_;
};

void releaseRule(const MenuBarRig& rig)
{
    // A key-down is never a mouse release, whatever number it would carry.
    rig.sinks.check(!HiddenItemsPanel::isRelease(42, std::nullopt),
                    "the hidden panel shortcut is not the closing mouse release");
    desktop::StatusItemEvent release;
    release.type = desktop::StatusItemEvent::Type::leftMouseUp;
    release.number = 42;
    rig.sinks.check(HiddenItemsPanel::isRelease(42, release) && !HiddenItemsPanel::isRelease(43, release),
                    "only the matching mouse release is ignored after closing the hidden panel");
}

void clipTitles(const MenuBarRig& rig)
{
    const QFont font = QMenu().font();
    const QFontMetricsF metrics(font);
    for (const QString& sentence : {QStringLiteral("成为你见过的最精心制作的演示文稿"),
                                    QStringLiteral("a long english clipboard title ")}) {
        const QString fitted = fitTitle(sentence.repeated(4), kMenuWidth, font);
        const double width = metrics.horizontalAdvance(fitted);
        rig.sinks.check(fitted.endsWith(u'…') && width <= kMenuWidth,
                        "a long clip title is cut to the menu's width (" + whole(width) + " pt)");
    }
    rig.sinks.check(fitTitle(QStringLiteral("clipped"), kMenuWidth, font) == QStringLiteral("clipped"),
                    "a short clip title is left as it is");
}

bool hasRoom(MenuBarManager& manager)
{
    const auto roles = manager.roles();
    if (!manager.positions() || !roles || !roles->first || !roles->second)
        return false;
    const auto arrow = roles->first->frame();
    const auto divider = roles->second->frame();
    return arrow && divider && arrow->origin.x != 0 && divider->origin.x != 0;
}

void panelKeys(const MenuBarRig& rig, HiddenItemsPanel& panel)
{
    std::string keys;
    bool inOrder = true;
    const auto& tiles = panel.model().tiles();
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        if (tiles[index].key)
            keys += *tiles[index].key;
        inOrder = inOrder && tiles[index].key == MenuBarLayout::panelKey(static_cast<int>(index));
    }
    rig.sinks.check(inOrder, "the hidden items panel shows each card's key (" + keys + ")");

    struct Probe {
        KeyEvent event;
        std::optional<int> picks;
    };
    const auto passes = [&rig](const std::vector<Probe>& probes) {
        for (const Probe& probe : probes)
            if (rig.panelItemIndex(probe.event) != probe.picks)
                return false;
        return true;
    };
    rig.sinks.check(passes({{keyDown("1", 18), 0}, {keyDown("9", 25), 8}, {keyDown("0", 29), 9}, {keyDown("0", 82), 9}}),
                    "panel keys 1–9 and 0 (row and keypad) pick the 1st to 10th item");
    rig.sinks.check(passes({{keyDown("a", 0), 10},
                            {keyDown("A", 0, modifier::shift), 10},
                            {keyDown("l", 37), 21},
                            {keyDown("z", 6), 35}}),
                    "panel keys A–Z pick the 11th to 36th item, with Shift too (for the menu)");
    rig.sinks.check(passes({{keyDown("q", 12), 26}, {keyDown("q", 0), 26}}),
                    "a letter goes by what the layout types (AZERTY's A key types q)");
    rig.sinks.check(passes({{keyDown("ф", 0), 10}}), "a layout without Latin letters goes by the key's place");
    rig.sinks.check(passes({{keyDown("w", 13, modifier::command), std::nullopt},
                            {keyDown("a", 0, modifier::control), std::nullopt},
                            {keyDown("a", 0, modifier::option), std::nullopt},
                            {keyDown(",", 43), std::nullopt}}),
                    "letters with Ctrl, Super or Alt and other keys are left alone");
}

void arrowAndPanel(const MenuBarRig& rig, MenuBarManager& manager, StatusItem* arrow, StatusItem* divider)
{
    const Sinks& sinks = rig.sinks;
    Section section(manager);
    if (const auto order = manager.recordedOrderForTesting())
        // A greater preferred position is further left.
        sinks.check(order->second > order->first, "the divider sits left of the arrow (positions " +
                                                      number(order->second) + " > " + number(order->first) + ")");
    else
        sinks.check(false, "the desktop records where the arrow and divider are");

    section.clickArrow();
    if (section.open())
        section.clickArrow();
    sinks.check(divider && !section.open() && divider->length() == MenuBarManager::collapsedLength,
                "clicking the arrow hides the section (divider stretched)");
    sinks.check(manager.toggleSymbolForTesting() == L("Show"), "closed, the arrow points left");

    const std::unique_ptr<HiddenItemsPanel> panel = rig.makePanel(manager);
    panel->show(false);
    sinks.wait(0.5, {});
    sinks.check(manager.toggleSymbolForTesting() == L("Hide") && arrow && arrow->isHighlighted(),
                "with the hidden items panel out, the arrow points right and looks pressed");
    panelKeys(rig, *panel);
    panel->close(false);
    sinks.wait(0.7, {});
    sinks.check(manager.toggleSymbolForTesting() == L("Show") && arrow && !arrow->isHighlighted() && !section.open(),
                "closing the panel turns the arrow back");

    section.clickArrow();
    sinks.check(divider && section.open() && divider->length() == MenuBarManager::dividerLength,
                "clicking again shows it");
}

void revealRules(const MenuBarRig& rig, MenuBarManager& manager, Preferences& preferences)
{
    const Sinks& sinks = rig.sinks;
    Section section(manager);
    preferences.setMenuBarAutoHideSeconds(1);
    sinks.wait(0.2, {});
    section.close();
    section.openByHand();
    sinks.wait(2.2, {});
    sinks.check(!section.open(), "an opened section hides again by itself");

    const auto front = rig.frontApplication();
    if (!front || front->empty())
        return;
    const QStringList chosen{QString::fromStdString(*front)};
    preferences.setMenuBarRevealApps(chosen);
    sinks.wait(0.4, {});
    sinks.check(section.open(), "the section opens while a chosen app is in front (" + *front + ")");
    preferences.setMenuBarRevealApps({});
    sinks.wait(2, [&section] { return !section.open(); });
    sinks.check(!section.open(), "and closes when the rule no longer applies");
    preferences.setMenuBarRevealApps(chosen);
    sinks.wait(0.4, {});
    section.clickArrow();
    sinks.check(!section.open(), "a click on the arrow closes the section even while a chosen app is in front");
    sinks.wait(0.5, {});
    sinks.check(!section.open(), "and it stays closed");
    preferences.setMenuBarRevealApps({});
    sinks.wait(0.2, {});
    section.openByHand();
    section.close();
}

void alwaysHidden(const MenuBarRig& rig, MenuBarManager& manager, Preferences& preferences)
{
    const Sinks& sinks = rig.sinks;
    Section section(manager);
    preferences.setMenuBarAlwaysHidden(true);
    sinks.wait(0.4, {});
    StatusItem* always = manager.alwaysDivider();
    sinks.check(always, "the always-hidden section adds a second divider");
    section.openByHand();
    sinks.check(always && section.open() && always->length() == MenuBarManager::collapsedLength,
                "opening normally keeps the always-hidden ones hidden");
    section.openByHand(true);
    sinks.check(always && always->length() == MenuBarManager::dividerLength, "opening with Alt shows them too");
    section.close();
}

// The manager's own items in the item list's coordinates (y down from the
// top of the first screen).
std::vector<MenuBarLayout::Rect> ownRectangles(const MenuBarRig& rig, MenuBarManager& manager)
{
    const auto screens = rig.screens();
    const double top = screens.empty() ? 0 : screens.front().frame.origin.y + screens.front().frame.size.height;
    std::vector<StatusItem*> items{manager.alwaysDivider()};
    if (const auto roles = manager.roles()) {
        items.push_back(roles->first);
        items.push_back(roles->second);
    }
    std::vector<MenuBarLayout::Rect> rectangles;
    for (StatusItem* item : items)
        if (item)
            if (const auto frame = item->frame())
                rectangles.push_back({frame->origin.x, top - frame->maxY(), frame->size.width, frame->size.height});
    return rectangles;
}

std::string ownList(const std::vector<Item>& own)
{
    std::vector<std::string> entries;
    for (const Item& item : own)
        entries.push_back(item.title.value_or("untitled") + " " + whole(item.frame.width) + "pt");
    return quotedList(entries);
}

void itemList(const MenuBarRig& rig, MenuBarManager& manager)
{
    const Sinks& sinks = rig.sinks;
    const std::filesystem::path folder = rig.temporaryFolder / ("QuillmereSelfTestIcon-" + Uuid::random().string());
    std::unique_ptr<ClipStore> store;
    try {
        store = std::make_unique<ClipStore>(folder);
    } catch (const std::exception&) {
    }
    std::unique_ptr<ClipboardService> service;
    std::unique_ptr<StatusItemController> icon;
    sinks.check(store != nullptr, "Quillmere's own icon is put up for the menu bar checks");
    if (store) {
        service = rig.makeService(std::move(store), *rig.preferences);
        icon = rig.makeOwnIcon(*service, *rig.preferences);
    }
    sinks.wait(0.5, {});

    const std::vector<Item> items = rig.listItems();
    std::string names;
    for (std::size_t index = 0; index < items.size() && index < 8; ++index)
        names += (index ? ", " : "") + items[index].name();
    sinks.info("menu bar items: " + std::to_string(items.size()) + " (" + names + ")");
    const bool trusted = rig.accessibilityTrusted();
    sinks.info(std::string("Accessibility: ") + (trusted ? "allowed" : "not allowed") +
               ", counted as trusted: " + (trusted || rig.canMakeEventTap() ? "true" : "false"));

    const std::string mine = rig.ownBundleIdentifier();
    std::vector<Item> others;
    std::vector<Item> own;
    for (const Item& item : items)
        (!mine.empty() && item.bundleID == mine ? own : others).push_back(item);
    sinks.info("Quillmere's own items listed: " + ownList(own));

    const std::vector<MenuBarLayout::Rect> dividers = ownRectangles(rig, manager);
    const auto onDivider = [&dividers](const Item& item) {
        return std::any_of(dividers.begin(), dividers.end(), [&item](const MenuBarLayout::Rect& rect) {
            return std::abs(item.frame.x - rect.x) < 1 && std::abs(item.frame.y - rect.y) < 1 &&
                   std::abs(item.frame.width - rect.width) < 1;
        });
    };
    sinks.check(!dividers.empty() && std::none_of(items.begin(), items.end(), onDivider),
                "Quillmere's dividers are not listed");
    if (!others.empty())
        sinks.check(std::any_of(items.begin(), items.end(),
                                [&mine](const Item& item) {
                                    return item.bundleID == mine && item.title == std::string("Quillmere");
                                }),
                    "Quillmere's own icon is listed with the others, so it can be found when hidden");
    if (others.empty() && !trusted)
        sinks.skip("reading menu bar items", "no Accessibility and the window list shows none (CI)");
    else
        sinks.check(!others.empty(), "the menu bar's items are read");

    const std::unique_ptr<MenuBarSearchModel> search = rig.makeSearch();
    const auto positions = manager.positions();
    search->reload(positions ? std::optional<double>(positions->divider) : std::nullopt,
                   positions ? positions->always : std::nullopt);
    const std::size_t count = rig.listItems().size();
    const std::size_t rows = search->rows().size();
    sinks.check(rows > 0 && std::abs(static_cast<long>(rows) - static_cast<long>(count)) < 3,
                "search lists every item to begin with (" + std::to_string(rows) + " of " + std::to_string(count) + ")");
    const auto named = std::find_if(items.begin(), items.end(), [](const Item& item) { return item.owner.size() > 3; });
    if (named != items.end()) {
        search->setQuery(named->owner.substr(0, 4));
        const auto& found = search->rows();
        sinks.check(std::any_of(found.begin(), found.end(),
                                [&named](const MenuBarSearchModel::Row& row) { return row.item.windowID == named->windowID; }),
                    "typing part of a name finds it (" + named->owner + ")");
    }
    search->setQuery("zzzz-no-such-item");
    sinks.check(search->rows().empty(), "a name that is not there finds nothing");

    icon.reset();
    service.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

MenuBarRig MenuBarRig::shipped(const SuiteContext& context)
{
    // The simulated desktop's bar starts bare; it gets the system's own
    // items, as any real bar shows them, so the item list has others to read.
    if (desktop::backend() == desktop::Backend::sim && desktop::SimDesktop::shared().statusBar().extras().empty())
        desktop::SimDesktop::shared().statusBar().addSystemItems();
    MenuBarRig rig;
    rig.sinks = context.sinks;
    rig.preferences = &Preferences::shared();
    rig.positionDefaults = &desktop::appDefaults();
    rig.makeManager = [](Preferences& preferences) { return std::make_unique<MenuBarManager>(&preferences); };
    rig.makePanel = [](MenuBarManager& manager) { return std::make_unique<HiddenItemsPanel>(manager); };
    rig.panelItemIndex = &HiddenItemsPanel::itemIndex;
    rig.makeService = [](std::unique_ptr<ClipStore> store, Preferences& preferences) {
        return std::make_unique<ClipboardService>(std::move(store), preferences);
    };
    rig.makeOwnIcon = [](ClipboardService& service, Preferences&) { return std::make_unique<StatusItemController>(service); };
    rig.listItems = &MenuBarItems::all;
    rig.makeSearch = [] { return std::make_unique<MenuBarSearchModel>(); };
    rig.frontApplication = []() -> std::optional<std::string> {
        const auto front = desktop::Workspace::shared().frontmostApplication();
        if (!front || front->bundleIdentifier.empty())
            return std::nullopt;
        return front->bundleIdentifier;
    };
    rig.ownBundleIdentifier = [] { return desktop::Workspace::shared().currentApplication().bundleIdentifier; };
    rig.accessibilityTrusted = [] { return desktop::Permissions::shared().accessibilityTrusted(); };
    rig.canMakeEventTap = [] { return desktop::Permissions::shared().canMakeEventTap(); };
    rig.screens = [] { return desktop::screens::all(); };
    // Beside the run's other files, not in the shared temporary folder.
    rig.temporaryFolder = context.folder;
    return rig;
}

void menuBarManager(const MenuBarRig& rig)
{
    const Sinks& sinks = rig.sinks;
    Preferences& preferences = *rig.preferences;
    releaseRule(rig);

    const PositionKeeper positions(rig.positionDefaults);
    SettingsKeeper keeper(preferences);
    keeper.keep("menubar.enabled", &Preferences::menuBarManagerEnabled, &Preferences::setMenuBarManagerEnabled)
        .keep("menubar.autoHide", &Preferences::menuBarAutoHideSeconds, &Preferences::setMenuBarAutoHideSeconds)
        .keep("menubar.hover", &Preferences::menuBarRevealOnHover, &Preferences::setMenuBarRevealOnHover)
        .keep("menubar.always", &Preferences::menuBarAlwaysHidden, &Preferences::setMenuBarAlwaysHidden)
        .keep("menubar.revealApps", &Preferences::menuBarRevealApps, &Preferences::setMenuBarRevealApps);
    preferences.setMenuBarManagerEnabled(false);
    preferences.setMenuBarRevealOnHover(false);
    preferences.setMenuBarAlwaysHidden(false);
    preferences.setMenuBarRevealApps({});
    preferences.setMenuBarAutoHideSeconds(0);

    clipTitles(rig);

    const std::unique_ptr<MenuBarManager> manager = rig.makeManager(preferences);
    manager->ignoresPointerForTesting = true;
    sinks.check(!manager->roles(), "the menu bar manager adds nothing until turned on");
    preferences.setMenuBarManagerEnabled(true);
    sinks.wait(0.6, {});
    const auto roles = manager->roles();
    StatusItem* arrow = roles ? roles->first : nullptr;
    StatusItem* divider = roles ? roles->second : nullptr;
    sinks.check(arrow && divider, "turned on, it adds the arrow and the divider");
    if (!hasRoom(*manager)) {
        sinks.skip("menu bar manager", "no room for Quillmere's items in the menu bar right now");
        preferences.setMenuBarManagerEnabled(false);
        return;
    }

    arrowAndPanel(rig, *manager, arrow, divider);
    revealRules(rig, *manager, preferences);
    alwaysHidden(rig, *manager, preferences);
    itemList(rig, *manager);

    preferences.setMenuBarManagerEnabled(false);
    sinks.wait(0.4, {});
    sinks.check(!manager->roles() && !manager->alwaysDivider(), "turned off, every item it added goes away");
}

} // namespace quillmere::SelfTest

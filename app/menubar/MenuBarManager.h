#pragma once

#include "app/menubar/MenuBarItems.h"
#include "platform/desktop/Geometry.h"
#include "platform/desktop/StatusBar.h"

#include <QMetaObject>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QMenu;

namespace quillmere {

class Preferences;

namespace desktop {
class GlobalPointerMonitor;
}

// Hides other applications' menu bar items behind a divider that stretches
// past the screen's left edge, with an arrow that opens and closes the
// hidden section and an optional always-hidden section farther left.
// Every input lands in a flag; update() decides open or closed from all of
// them. Main thread only; one per process.
class MenuBarManager : public QObject {
    Q_OBJECT
public:
    static constexpr const char* toggleName = "QuillmereMenuBarToggle";
    static constexpr const char* dividerName = "QuillmereMenuBarDivider";
    static constexpr const char* alwaysDividerName = "QuillmereMenuBarAlwaysDivider";
    static constexpr double dividerLength = 12;
    static constexpr double collapsedLength = 10000;

    // Follows Preferences::shared() without a settings object.
    explicit MenuBarManager(Preferences* preferences = nullptr);
    ~MenuBarManager() override;

    void apply();
    void update();
    void scheduleCollapse(double seconds);
    // A close by hand: only a manual open lifts the hold. Runs no update().
    void shutByHand();

    // Shows the section (with the always-hidden one when asked) and presses
    // the item once it is on screen.
    void open(const MenuBarLayout::Item& item, bool alwaysHidden);
    // Opens the section by hand (with the always-hidden one when asked) and
    // closes it again after that many seconds.
    void reveal(bool alwaysHidden, double collapseAfter);
    // Brings the item's application forward, else opens the item; with
    // `menu` the item is always opened.
    void summon(const MenuBarLayout::Item& item, bool alwaysHidden, bool menu);

    struct Positions {
        double toggle = 0;
        double divider = 0;
        std::optional<double> always;
    };
    // The left edges of the arrow, the divider and the always-hidden divider.
    std::optional<Positions> positions() const;
    // The arrow's frame in global points (y up).
    std::optional<desktop::Rect> toggleFrame() const;
    // (arrow, divider).
    std::optional<std::pair<desktop::StatusItem*, desktop::StatusItem*>> roles() const;
    std::optional<std::pair<double, double>> recordedOrderForTesting() const;
    std::optional<QString> toggleSymbolForTesting() const;

    // Flags other parts set; they take effect at the next update().
    bool manual = false;
    bool hovering = false;
    bool heldShut = false;
    bool showingAlwaysHidden = false;
    bool ignoresPointerForTesting = false;

    bool expanded() const { return expanded_; }
    bool panelOpen() const { return panelOpen_; }
    // Runs update() when the value changes.
    void setPanelOpen(bool open);
    desktop::StatusItem* alwaysDivider() const { return alwaysDivider_; }
    // The owner and label of the first change of the last reveal.
    const std::optional<std::string>& lastChange() const { return lastChange_; }

    std::function<void()> openSearch = [] {};
    std::function<void(bool includeAlwaysHidden)> showHiddenPanel = [](bool) {};
    std::function<void()> openSettings = [] {};
    // The chord of the menu bar search as shown to people; none when it has none.
    std::function<std::optional<std::string>()> searchChord;

    // The arrow's action.
    void toggleClicked(const desktop::StatusItemEvent& event);
    // The click the arrow's action is handling now, if any.
    const std::optional<desktop::StatusItemEvent>& currentEvent() const { return currentEvent_; }
    Preferences& preferences() const { return preferences_; }
    // The status menu, built afresh; showMenu() pops it up below the arrow.
    std::unique_ptr<QMenu> makeMenu();
    void showMenu();
    // The arrangement alert's informative text.
    QString arrangementText() const;
    void showArrangementHelp();
    // One check of the change watch; its timer runs it every 3 seconds.
    void lookForChanges();

    static std::optional<double> preferredPosition(const desktop::StatusItem& item);
    // The pointer lies in the menu bar of the screen under it; the top edge
    // counts as inside.
    static bool pointerInMenuBar();
    static QPixmap dividerImage(bool dotted);

private:
    void settleRoles();
    void tearDown();
    void watchApps();
    void watchHover(bool on);
    void pointerMoved();
    void watchChanges(bool on);
    void armChangeTimer(int generation);
    desktop::StatusItem* makeItem(double length, const char* autosaveName);

    // Clicks the item once it lies on a screen, looking again every 0.04 s.
    void pressWhenShown(const MenuBarLayout::Item& item, int triesLeft);

public:
    // The application whose windows may stand for the item.
    static std::optional<desktop::RunningApplication> windowedApp(const MenuBarLayout::Item& item);
    // Whether the process has a window larger than 60 × 60 points.
    static bool hasWindow(std::int64_t pid, bool onScreenOnly);

private:

    Preferences& preferences_;
    std::vector<desktop::StatusItem*> pair_;
    int toggleIndex_ = 0;
    QPointer<desktop::StatusItem> alwaysDivider_;
    std::unique_ptr<desktop::GlobalPointerMonitor> pointerMonitor_;
    QMetaObject::Connection appWatch_;
    bool watchingScreens_ = false;
    // Timers are generations: a newer arm or a stop makes older ones idle.
    int collapseTimer_ = 0;
    int hoverTimer_ = 0;
    int changeTimer_ = 0;
    bool changeWatching_ = false;
    std::map<std::string, std::string> lastLabels_;
    bool labelsRecorded_ = false;
    std::optional<double> changeRevealUntil_;
    std::optional<std::string> lastChange_;
    bool expanded_ = true;
    bool panelOpen_ = false;
    QString arrowSymbol_;
    std::optional<desktop::StatusItemEvent> currentEvent_;
    std::unique_ptr<QMenu> menu_;
};

} // namespace quillmere

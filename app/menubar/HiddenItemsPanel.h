#pragma once

#include "app/menubar/HiddenItemsModel.h"
#include "platform/desktop/KeyEvent.h"
#include "platform/desktop/StatusBar.h"
#include "platform/desktop/Workspace.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace quillmere {

class HiddenItemsView;
class MenuBarManager;
class ShelfPanel;

namespace desktop {
class LocalKeyMonitor;
}

// The hidden items as a ribbon of cards dropping from the arrow: opened by
// its hot key or by a click on the closed arrow in panel mode, picked by
// click, key letter or arrows and Return. A pick asks the manager to bring
// the item out and the ribbon dissolves. One for the life of the app.
class HiddenItemsPanel : public QObject {
    Q_OBJECT
public:
    explicit HiddenItemsPanel(MenuBarManager& manager);
    ~HiddenItemsPanel() override;

    void toggle(bool includeAlwaysHidden);
    void show(bool includeAlwaysHidden);
    void close(bool giveBackFocus, std::function<void()> then = {});

    // The card a key picks: 0 to 35.
    static std::optional<int> itemIndex(const desktop::KeyEvent& event);
    // Whether the event is the release of the press with that number.
    static bool isRelease(std::int64_t number, const std::optional<desktop::StatusItemEvent>& event);
    // True when the key was the panel's.
    bool handle(const desktop::KeyEvent& event);

    HiddenItemsModel& model() { return model_; }
    ShelfPanel& panel() { return *panel_; }
    HiddenItemsView& view() { return *view_; }
    bool isClosing() const { return closing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(const HiddenItemsModel::Tile& tile, bool menu);
    void place();
    void installKeyMonitor();
    void installArrowMonitor();
    void removeKeyMonitor();
    void removeArrowMonitor();
    void resignedKey();
    // Gives the keyboard back to the application in front before the panel.
    void handBackFocus(bool give);
    void moveSelection(int step);

    MenuBarManager& manager_;
    HiddenItemsModel model_;
    std::unique_ptr<ShelfPanel> panel_;
    HiddenItemsView* view_ = nullptr;
    std::unique_ptr<desktop::LocalKeyMonitor> keyMonitor_;
    QMetaObject::Connection arrowMonitor_;
    std::optional<std::int64_t> closingPress_;
    bool closing_ = false;
    std::optional<desktop::RunningApplication> previousApp_;
    bool activatedSelf_ = false;
    double closedByClickAt_ = -1e12;
};

} // namespace quillmere

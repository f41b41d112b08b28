#pragma once

#include "app/menubar/MenuBarSearchModel.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace quillmere {

class FloatingPanel;
class MenuBarManager;
class MenuBarSearchView;

namespace desktop {
class LocalKeyMonitor;
struct KeyEvent;
} // namespace desktop

// The menu bar search: a small panel under the menu bar listing every item,
// opening the chosen one through the manager and moving an item into or
// out of the hidden section with a ⌘-drag. One for the life of the app.
class MenuBarSearchPanel : public QObject {
    Q_OBJECT
public:
    static constexpr int width = 420;
    static constexpr int height = 380;

    explicit MenuBarSearchPanel(MenuBarManager& manager);
    ~MenuBarSearchPanel() override;

    void show();
    void close();
    void move(const MenuBarSearchModel::Row& row, bool hide, bool turnedOn = false);

    // The open panel, if any.
    FloatingPanel* panel() const { return panel_.get(); }
    MenuBarSearchModel& model() { return model_; }
    MenuBarSearchView* view() const { return view_; }
    bool isMoving() const { return movingItem_; }
    // True when the key was the search's.
    bool handle(const desktop::KeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(const MenuBarSearchModel::Row& row);
    void dragInto(const MenuBarSearchModel::Row& row, bool hide);
    void bringForward();

    MenuBarManager& manager_;
    MenuBarSearchModel model_;
    std::unique_ptr<FloatingPanel> panel_;
    MenuBarSearchView* view_ = nullptr;
    std::unique_ptr<desktop::LocalKeyMonitor> keyMonitor_;
    bool movingItem_ = false;
};

} // namespace quillmere

#pragma once

#include "app/clipboard/CollectionMenus.h"

#include <QListView>

#include <memory>

class QMenu;

namespace quillmere {

class ClipListModel;
class ClipRowDelegate;
class ClipboardViewModel;
class Localization;

// The list of history rows beside the preview: a click selects, a double
// click pastes, the context menu offers the row's actions, and the
// selection is kept in view. It never takes the keyboard focus, so typing
// stays in the search field.
class ClipListView final : public QListView {
    Q_OBJECT
public:
    static constexpr int columnWidth = 320;
    static constexpr int rowSpacing = 2;
    static constexpr int padding = 6;

    ClipListView(ClipboardViewModel& model, Localization& localization, QWidget* parent = nullptr);
    ~ClipListView() override;

    ClipListModel& rows() const { return *rows_; }
    ClipRowDelegate& delegate() const { return *delegate_; }
    // The context menu of a row, as it opens (tests answer its prompts).
    std::unique_ptr<QMenu> menuFor(int row, NamePrompt prompt = {});

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void revealSelection();

    ClipboardViewModel& model_;
    Localization& localization_;
    ClipListModel* rows_;
    ClipRowDelegate* delegate_;
};

} // namespace quillmere

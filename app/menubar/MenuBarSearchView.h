#pragma once

#include "app/menubar/MenuBarSearchModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quillmere {

// The menu bar search: a search field, an optional permission hint, the
// matching items with their places and move buttons, and a key legend.
// Choices go to the callbacks.
class MenuBarSearchView : public QWidget {
    Q_OBJECT
public:
    using Row = MenuBarSearchModel::Row;

    MenuBarSearchView(MenuBarSearchModel& model, bool needsAccess, std::function<void(const Row&)> choose,
        std::function<void(const Row&, bool hide)> move, std::function<void()> close, QWidget* parent = nullptr);

    QLineEdit& field() { return *field_; }
    // The place label of a row; none for shown items.
    static std::optional<QString> badge(MenuBarLayout::Place place);
    // The move button's title and tool tip; none where an item cannot move.
    static std::optional<std::pair<QString, QString>> moveButton(MenuBarLayout::Place place);
    // What the list says when nothing matches.
    static QString emptyText(const std::string& query);
    // The rows' widgets, in order (for tests).
    QList<QWidget*> rowWidgets() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    MenuBarSearchModel& model_;
    std::function<void(const Row&)> choose_;
    std::function<void(const Row&, bool)> move_;
    std::function<void()> close_;
    QLineEdit* field_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QLabel* empty_ = nullptr;
    int shownSelection_ = -1;
};

} // namespace quillmere

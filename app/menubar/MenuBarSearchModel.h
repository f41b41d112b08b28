#pragma once

#include "core/menubar/MenuBarLayout.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The list behind the menu bar search: every item with where it sits, the
// ones matching the typed query best first, and the highlighted row.
// Main thread only.
class MenuBarSearchModel : public QObject {
    Q_OBJECT
public:
    struct Row {
        MenuBarLayout::Item item;
        MenuBarLayout::Place place = MenuBarLayout::Place::shown;

        std::uint32_t id() const { return item.windowID; }
        friend bool operator==(const Row&, const Row&) = default;
    };

    const std::string& query() const { return query_; }
    // Filters again and selects the first row.
    void setQuery(std::string query);
    const std::vector<Row>& rows() const { return rows_; }
    int selected() const { return selected_; }
    const std::vector<Row>& all() const { return all_; }

    // Reads every item afresh, places it against the dividers, the screen
    // and the notch, and filters again.
    void reload(std::optional<double> divider, std::optional<double> alwaysDivider);
    // The same from items already read.
    void reload(const std::vector<MenuBarLayout::Item>& items, std::optional<double> divider,
        std::optional<double> alwaysDivider, const MenuBarLayout::Rect& screen,
        const std::optional<MenuBarLayout::Rect>& notch);
    // Moves the selection, wrapping round at either end.
    void move(int step);

signals:
    void changed();

private:
    void filter();

    std::string query_;
    std::vector<Row> rows_;
    int selected_ = 0;
    std::vector<Row> all_;
};

} // namespace quillmere

#pragma once

#include "app/kit/ShelfAnimation.h"
#include "core/menubar/MenuBarLayout.h"

#include <QObject>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The ribbon's size and where it hangs under the arrow, in points.
struct HiddenItemsGeometry {
    QSizeF full{480, 260};
    // The arrow's width on screen.
    double anchorWidth = 24;
    // The menu bar strip above the ribbon.
    double menuBar = 24;
    // From the ribbon's centre to the arrow's centre; positive to the right.
    double anchorOffset = 0;

    static constexpr double cardWidth = 116;
    static constexpr double cardHeight = 132;
    static constexpr double gap = 14;

    // Needs at least one column.
    static QSizeF ribbonSize(int tiles, int columns);
    // Up to seven cards in a row.
    static int columnsFor(int tiles);

    friend bool operator==(const HiddenItemsGeometry&, const HiddenItemsGeometry&) = default;
};

// What the hidden-items ribbon shows: the hidden items as cards with key
// letters, the selection and the panel's open, launch and dissolve states.
// The panel writes it; the views read it and re-render on changed().
// Main thread only.
class HiddenItemsModel : public QObject {
    Q_OBJECT
public:
    struct Tile {
        MenuBarLayout::Item item;
        MenuBarLayout::Place place = MenuBarLayout::Place::hidden;
        std::optional<std::string> key;

        // Cards keep their identity across reloads.
        std::uint32_t id() const { return item.windowID; }
        friend bool operator==(const Tile&, const Tile&) = default;
    };

    const std::vector<Tile>& tiles() const { return tiles_; }
    int selected() const { return selected_; }
    bool expanded() const { return expanded_; }
    bool contentVisible() const { return contentVisible_; }
    const std::optional<std::uint32_t>& launching() const { return launching_; }
    bool dissolving() const { return dissolving_; }

    // The ribbon's changes come with the animation the views show them in.
    void setTiles(std::vector<Tile> tiles);
    void setSelected(int index);
    void setExpanded(bool expanded, const ShelfAnimation& animation = {});
    void setContentVisible(bool visible, const ShelfAnimation& animation = {});
    void setLaunching(std::optional<std::uint32_t> windowID);
    void setDissolving(bool dissolving, const ShelfAnimation& animation = {});
    // The animation of the change being announced; none outside one.
    const ShelfAnimation& animation() const { return animation_; }

    // Not announced: written before the changes that bring the ribbon out.
    bool motion = true;
    HiddenItemsGeometry geometry;

    // The hidden section, left to right, with key letters; the right-most
    // card selected.
    void reload(std::optional<double> divider, std::optional<double> alwaysDivider, bool includeAlwaysHidden);
    // The same from a list already read.
    void reload(const std::vector<MenuBarLayout::Item>& items, std::optional<double> divider,
        std::optional<double> alwaysDivider, bool includeAlwaysHidden);
    // Moves the selection, stopping at either end.
    void move(int step);

signals:
    // Sent before a published field changes.
    void willChange();
    void changed();

private:
    template <class T>
    void publish(T& field, T value, const ShelfAnimation& animation = {});

    std::vector<Tile> tiles_;
    int selected_ = 0;
    bool expanded_ = false;
    bool contentVisible_ = false;
    std::optional<std::uint32_t> launching_;
    bool dissolving_ = false;
    ShelfAnimation animation_;
};

} // namespace quillmere

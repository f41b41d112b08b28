#pragma once

#include "app/kit/ShelfAnimation.h"
#include "app/menubar/HiddenItemsLayout.h"
#include "app/menubar/HiddenItemsModel.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillmere {

// Where the hidden-items ribbon is on its way between the model's states:
// the ribbon grows and folds, the content and the glow fade, the ribbon
// dissolves after a pick, and each card lifts, dims and drops in. Changes of
// the ribbon follow the animation the model announced them with; the cards
// keep their own springs. Times are on the menu bar clock.
class HiddenItemsViewMotion {
public:
    // At rest where the model is.
    HiddenItemsViewMotion(const HiddenItemsModel& model, double now);

    // Heads for the model as it is now.
    void follow(double now);
    // Puts everything where it is heading.
    void finish(double now);
    bool moving(double now) const;

    HiddenItemsLayout::Ribbon ribbon(double now) const;
    // How far grown, 0 to 1: the aurora and the grain come with it.
    double grown(double now) const;
    // The content, the aurora and the glow: 0 hidden to 1 shown.
    double content(double now) const;
    // The whole ribbon: 0 once it has dissolved.
    double presence(double now) const;
    HiddenItemsLayout::CardLook card(int index, double now) const;
    HiddenItemsLayout::CardProgress progress(int index, double now) const;

private:
    struct Card {
        std::uint32_t id = 0;
        Tween lift;
        Tween enter;
    };

    static Tween still(double value, double now) { return Tween{value, value, now, {}}; }
    void resetCards(double now);

    const HiddenItemsModel& model_;
    bool expanded_ = false;
    bool contentVisible_ = false;
    bool dissolving_ = false;
    std::optional<std::uint32_t> launching_;
    Tween grown_;
    Tween content_;
    Tween presence_;
    Tween busy_;
    std::vector<Card> cards_;
};

} // namespace quillmere

#pragma once

#include "core/history/ClipItem.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quillmere::carousel {

inline constexpr double cardWidth = 216;
inline constexpr double cardHeight = 168;
inline constexpr double spacing = 20;
inline constexpr double leadingPadding = 24;
inline constexpr double dividerWidth = 14;
// Half a card plus half the spacing.
inline constexpr double pickReach = 118;
// The first card's middle at the row's very start is 132.
inline constexpr double startCentre = 131;

// Where each card lies along the row, and whether the pinned divider follows it.
struct Slot {
    std::int64_t id = 0;
    int index = 0;
    double left = 0;
    bool dividerAfter = false;
    double centre() const { return left + cardWidth / 2; }
};

struct Layout {
    std::vector<Slot> cards;
    double contentWidth = 0;
    // The row's scroll range: 0 to this.
    double maxScroll(double viewWidth) const;
};

// One divider after the last pinned clip, when another clip follows it.
Layout layout(const std::vector<ClipItem>& items, double width);

// Card centres as reported in one pass, clip id to x; a later report of an
// id replaces the earlier one.
using Centres = std::vector<std::pair<std::int64_t, double>>;
void merge(Centres& into, const Centres& next);

struct PickInput {
    bool contentVisible = false;
    double now = 0;
    double scrolledByAppUntil = 0;
    bool busy = false; // a card is flying or vanishing
    std::optional<std::int64_t> firstID;
    double width = 0;
};

// The clip scrolling put under the middle, or none to leave the selection.
std::optional<std::int64_t> pickCentered(const Centres& centres, const PickInput& input);

// Where to scroll so that the card sits at the middle (or at the start for
// the first card), clamped to the row.
double scrollFor(const Layout& layout, std::int64_t id, double viewWidth);

} // namespace quillmere::carousel

#include "app/menubar/HiddenItemsViewMotion.h"

#include <algorithm>
#include <utility>

namespace quillmere {

namespace layout = HiddenItemsLayout;

namespace {

const ShelfAnimation liftSpring = ShelfAnimation::spring(0.32, 0.7);
const ShelfAnimation busyCurve = ShelfAnimation::easeOut(0.16);

} // namespace

HiddenItemsViewMotion::HiddenItemsViewMotion(const HiddenItemsModel& model, double now)
    : model_(model)
    , expanded_(model.expanded())
    , contentVisible_(model.contentVisible())
    , dissolving_(model.dissolving())
    , launching_(model.launching())
    , grown_(still(expanded_ ? 1 : 0, now))
    , content_(still(contentVisible_ ? 1 : 0, now))
    , presence_(still(dissolving_ ? 0 : 1, now))
    , busy_(still(launching_ ? 1 : 0, now))
{
    resetCards(now);
}

void HiddenItemsViewMotion::resetCards(double now)
{
    cards_.clear();
    const auto& tiles = model_.tiles();
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        const layout::CardProgress rest = layout::restingProgress(i, model_);
        cards_.push_back({tiles[i].id(), still(rest.lift, now), still(rest.enter, now)});
    }
}

void HiddenItemsViewMotion::follow(double now)
{
    const auto& tiles = model_.tiles();
    const bool sameCards = cards_.size() == tiles.size()
        && std::equal(cards_.begin(), cards_.end(), tiles.begin(),
            [](const Card& card, const HiddenItemsModel::Tile& tile) { return card.id == tile.id(); });
    if (!sameCards)
        resetCards(now);

    const ShelfAnimation& announced = model_.animation();
    if (expanded_ != model_.expanded()) {
        expanded_ = model_.expanded();
        grown_.retarget(expanded_ ? 1 : 0, now, announced);
    }
    if (dissolving_ != model_.dissolving()) {
        dissolving_ = model_.dissolving();
        presence_.retarget(dissolving_ ? 0 : 1, now, announced);
    }
    if (launching_.has_value() != model_.launching().has_value())
        busy_.retarget(model_.launching() ? 1 : 0, now, busyCurve);
    launching_ = model_.launching();
    if (contentVisible_ != model_.contentVisible()) {
        contentVisible_ = model_.contentVisible();
        content_.retarget(contentVisible_ ? 1 : 0, now, announced);
        // The cards drop in right to left, staggered, and leave together.
        const int count = static_cast<int>(cards_.size());
        for (int i = 0; i < count; ++i) {
            ShelfAnimation by = model_.motion ? ShelfAnimation::spring(0.42, 0.72) : ShelfAnimation::easeOut(0.15);
            if (model_.motion && contentVisible_)
                by = by.delayed(layout::entranceDelay(i, count));
            cards_[i].enter.retarget(contentVisible_ ? 1 : 0, now, by);
        }
    }
    for (int i = 0; i < static_cast<int>(cards_.size()); ++i) {
        const double lifted = layout::selectedLook(i, model_) ? 1 : 0;
        if (cards_[i].lift.to != lifted)
            cards_[i].lift.retarget(lifted, now, liftSpring);
    }
}

void HiddenItemsViewMotion::finish(double now)
{
    for (Tween* tween : {&grown_, &content_, &presence_, &busy_})
        *tween = still(tween->to, now);
    for (Card& card : cards_) {
        card.lift = still(card.lift.to, now);
        card.enter = still(card.enter.to, now);
    }
}

bool HiddenItemsViewMotion::moving(double now) const
{
    if (grown_.running(now) || content_.running(now) || presence_.running(now) || busy_.running(now))
        return true;
    return std::ranges::any_of(cards_, [now](const Card& card) { return card.lift.running(now) || card.enter.running(now); });
}

layout::Ribbon HiddenItemsViewMotion::ribbon(double now) const
{
    return layout::ribbon(model_.geometry, grown_.value(now));
}

double HiddenItemsViewMotion::grown(double now) const
{
    return std::clamp(grown_.value(now), 0.0, 1.0);
}

double HiddenItemsViewMotion::content(double now) const
{
    return std::clamp(content_.value(now), 0.0, 1.0);
}

double HiddenItemsViewMotion::presence(double now) const
{
    return std::clamp(presence_.value(now), 0.0, 1.0);
}

layout::CardProgress HiddenItemsViewMotion::progress(int index, double now) const
{
    if (index < 0 || index >= static_cast<int>(cards_.size()))
        return layout::restingProgress(index, model_);
    return {cards_[index].lift.value(now), busy_.value(now), cards_[index].enter.value(now)};
}

layout::CardLook HiddenItemsViewMotion::card(int index, double now) const
{
    return layout::cardLook(index, model_, progress(index, now));
}

} // namespace quillmere

#include "app/shelf/ShelfState.h"

namespace quillmere {

namespace {

template <class T>
bool change(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

void ShelfState::setExpanded(bool value, const ShelfAnimation& animation)
{
    if (change(expanded_, value))
        emit expandedChanged(value, animation);
}

void ShelfState::setContentVisible(bool value, const ShelfAnimation& animation)
{
    if (change(contentVisible_, value))
        emit contentVisibleChanged(value, animation);
}

void ShelfState::setQuickLook(bool value, const ShelfAnimation& animation)
{
    if (change(quickLook_, value))
        emit quickLookChanged(value, animation);
}

void ShelfState::setFlying(ClipID value, const ShelfAnimation& animation)
{
    if (change(flying_, value))
        emit flyingChanged(flying_, animation);
}

void ShelfState::setVanishing(ClipID value, const ShelfAnimation& animation)
{
    if (change(vanishing_, value))
        emit vanishingChanged(vanishing_, animation);
}

void ShelfState::setBurst(std::optional<ShelfBurst> value, const ShelfAnimation& animation)
{
    if (change(burst_, std::move(value)))
        emit burstChanged(burst_, animation);
}

void ShelfState::setPeek(std::optional<ClipItem> value, const ShelfAnimation& animation)
{
    if (change(peek_, std::move(value)))
        emit peekChanged(peek_, animation);
}

void ShelfState::setFocusSearch(int value)
{
    if (change(focusSearch_, value))
        emit focusSearchChanged(value);
}

} // namespace quillmere

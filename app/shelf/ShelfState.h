#pragma once

#include "app/kit/ShelfAnimation.h"
#include "app/shelf/ShelfGeometry.h"
#include "core/history/ClipItem.h"

#include <QColor>
#include <QObject>

#include <cstdint>
#include <optional>

namespace quillmere {

// Start and colour of a burst of sparks over the cards.
struct ShelfBurst {
    double start = 0; // seconds, as effects::referenceSeconds()
    QColor colour;
    bool operator==(const ShelfBurst&) const = default;
};

// The shelf's phase, shared by its controller (which writes it) and its
// views (which draw it). Each published change carries the animation it is
// to be shown with. GUI thread only.
class ShelfState final : public QObject {
    Q_OBJECT
public:
    using ClipID = std::optional<std::int64_t>;

    explicit ShelfState(QObject* parent = nullptr) : QObject(parent) {}

    bool expanded() const { return expanded_; }
    void setExpanded(bool value, const ShelfAnimation& animation = {});
    bool contentVisible() const { return contentVisible_; }
    void setContentVisible(bool value, const ShelfAnimation& animation = {});
    bool quickLook() const { return quickLook_; }
    void setQuickLook(bool value, const ShelfAnimation& animation = {});
    const ClipID& flying() const { return flying_; }
    void setFlying(ClipID value, const ShelfAnimation& animation = {});
    const ClipID& vanishing() const { return vanishing_; }
    void setVanishing(ClipID value, const ShelfAnimation& animation = {});
    // A new start restarts the burst.
    const std::optional<ShelfBurst>& burst() const { return burst_; }
    void setBurst(std::optional<ShelfBurst> value, const ShelfAnimation& animation = {});
    const std::optional<ClipItem>& peek() const { return peek_; }
    void setPeek(std::optional<ClipItem> value, const ShelfAnimation& animation = {});
    // Each change moves the keyboard focus into the search.
    int focusSearch() const { return focusSearch_; }
    void setFocusSearch(int value);

    // Not published: the carousel's own bookkeeping and the screen.
    ClipID pickedByScroll;
    double scrolledByAppUntil = -1e300; // seconds, as effects::referenceSeconds()
    ShelfGeometry geometry;
    bool motion = true;

signals:
    void expandedChanged(bool value, const quillmere::ShelfAnimation& animation);
    void contentVisibleChanged(bool value, const quillmere::ShelfAnimation& animation);
    void quickLookChanged(bool value, const quillmere::ShelfAnimation& animation);
    void flyingChanged(const quillmere::ShelfState::ClipID& value, const quillmere::ShelfAnimation& animation);
    void vanishingChanged(const quillmere::ShelfState::ClipID& value, const quillmere::ShelfAnimation& animation);
    void burstChanged(const std::optional<quillmere::ShelfBurst>& value, const quillmere::ShelfAnimation& animation);
    void peekChanged(const std::optional<quillmere::ClipItem>& value, const quillmere::ShelfAnimation& animation);
    void focusSearchChanged(int value);

private:
    bool expanded_ = false;
    bool contentVisible_ = false;
    bool quickLook_ = false;
    ClipID flying_;
    ClipID vanishing_;
    std::optional<ShelfBurst> burst_;
    std::optional<ClipItem> peek_;
    int focusSearch_ = 0;
};

} // namespace quillmere

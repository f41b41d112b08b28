#pragma once

#include "app/kit/ShelfAnimation.h"
#include "core/history/ClipItem.h"

#include <QMimeData>

#include <memory>
#include <optional>

namespace quillmere {

class ClipboardViewModel;
class ShelfState;

// What the shelf's cards and their menu do to a clip. Each acts only on a
// clip still loaded in the view model, found by its id, never on whatever
// the selection falls back to.
class ShelfActions {
public:
    ShelfActions(ClipboardViewModel& model, ShelfState& state) : model_(model), state_(state) {}

    ClipboardViewModel& model() const { return model_; }
    ShelfState& state() const { return state_; }

    // The loaded clip with that id, after any pending reload has finished.
    std::optional<ClipItem> loaded(std::int64_t id);

    // A click on a card: selects it in the default animation.
    void choose(const ClipItem& item);
    // The animation of the selection change under way; none outside one.
    const ShelfAnimation& selectionAnimation() const { return selectionAnimation_; }
    static constexpr ShelfAnimation defaultAnimation = ShelfAnimation::spring(0.5, 1);

    void pasteCard(const ClipItem& item, bool plain);
    void togglePinned(const ClipItem& item);
    void copy(const ClipItem& item);
    void preview(const ClipItem& item);
    void annotate(const ClipItem& item);
    // The recognised text as a plain copy of another application's, so the
    // history records it by its rules.
    void copyTextInImage(const ClipItem& item);
    void deleteCard(const ClipItem& item);

    // What a dragged card carries; empty when there is nothing to offer.
    std::unique_ptr<QMimeData> dragData(const ClipItem& item) const;

private:
    ClipboardViewModel& model_;
    ShelfState& state_;
    ShelfAnimation selectionAnimation_;
};

} // namespace quillmere

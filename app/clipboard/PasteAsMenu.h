#pragma once

#include "core/history/ClipItem.h"
#include "core/history/TextTransform.h"

#include <QMenu>

#include <vector>

namespace quillmere {

class ClipboardViewModel;
class Localization;

// The "Paste As" submenu of an item's context menu: one entry per text
// transform that changes the item's text. Choosing one selects the item
// and pastes it once through that transform.
class PasteAsMenu final : public QMenu {
    Q_OBJECT
public:
    // The transforms offered: none for pictures and files.
    static std::vector<TextTransform> candidates(const ClipItem& item);

    // Nothing when no transform applies (the menu then has no such entry).
    static PasteAsMenu* make(const ClipItem& item, ClipboardViewModel& model, Localization& localization,
                             QWidget* parent = nullptr);

    // Pastes the item through the transform, as choosing its entry does.
    static void choose(const ClipItem& item, TextTransform transform, ClipboardViewModel& model);

private:
    PasteAsMenu(const ClipItem& item, const std::vector<TextTransform>& transforms, ClipboardViewModel& model,
                Localization& localization, QWidget* parent);
};

} // namespace quillmere

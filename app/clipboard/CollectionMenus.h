#pragma once

#include "core/history/ClipCollection.h"
#include "core/history/ClipItem.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QMenu;
class QWidget;

namespace quillmere {

class ClipboardViewModel;
class Localization;

// Asks for a collection's name: the title (localised) and the name the field
// starts with; nothing when cancelled or blank. The menus use
// CollectionPrompt::ask unless given another.
using NamePrompt = std::function<std::optional<std::string>(const QString& title, const std::string& name)>;

// The "Add to Collection" submenu of a clip's context menu: every
// collection, checked where the clip belongs, toggling membership, then
// "New Collection…". Built afresh each time a menu opens.
namespace CollectionMenu {
QMenu* make(const ClipItem& item, ClipboardViewModel& model, Localization& localization,
            QWidget* parent = nullptr, NamePrompt prompt = {});
}

// The context menu of a collection's chip: rename, create, delete.
namespace CollectionChipMenu {
void fill(QMenu& menu, const ClipCollection& collection, ClipboardViewModel& model, Localization& localization,
          NamePrompt prompt = {});
}

} // namespace quillmere

#pragma once

#include "app/clipboard/CollectionMenus.h"
#include "core/history/ClipItem.h"

class QMenu;

namespace quillmere {

class ClipboardViewModel;
class Localization;

// The context menu of one row of the history list: paste, paste plain,
// "Paste As", the smart actions, collections, annotate, copy recognised
// text, pin and delete. Changes reach the list through the service's
// revision.
namespace ClipRowMenu {

void fill(QMenu& menu, const ClipItem& item, ClipboardViewModel& model, Localization& localization,
          NamePrompt prompt = {});

// Puts a picture's recognised text on the pasteboard as plain text of
// another application's, so the history records it as a new copy.
void copyRecognizedText(const ClipItem& item);
// Deletes the clip without asking, its cached thumbnail with it.
void remove(const ClipItem& item, ClipboardViewModel& model);

} // namespace ClipRowMenu

} // namespace quillmere

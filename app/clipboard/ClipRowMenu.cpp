#include "app/clipboard/ClipRowMenu.h"

#include "app/base/L.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/clipboard/PasteAsMenu.h"
#include "app/clipboard/SmartActionsMenu.h"
#include "app/clipboard/Thumbnails.h"
#include "app/kit/MenuAction.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Pasteboard.h"

#include <QAction>
#include <QMenu>

namespace quillmere {

void ClipRowMenu::copyRecognizedText(const ClipItem& item)
{
    if (item.ocrText && !item.ocrText->empty())
        desktop::Pasteboard::general().setString(*item.ocrText);
}

void ClipRowMenu::remove(const ClipItem& item, ClipboardViewModel& model)
{
    ClipboardService& service = model.service();
    service.deleteItem(item.id);
    // A later clip may be given the same id: its picture must not be this one's.
    Thumbnails::shared().forget(item.id);
}

void ClipRowMenu::fill(QMenu& menu, const ClipItem& item, ClipboardViewModel& model, Localization& localization,
                       NamePrompt prompt)
{
    const auto text = [&](std::string_view key) { return localizedString(localization, key, {}); };
    MenuAction::addItem(menu, text("Paste"), [&model, item] { model.onPaste(item, false); });
    if (item.kind == ClipKind::text)
        MenuAction::addItem(menu, text("Paste as Plain Text"), [&model, item] { model.onPaste(item, true); });
    if (PasteAsMenu* pasteAs = PasteAsMenu::make(item, model, localization, &menu))
        menu.addMenu(pasteAs);
    SmartActionsMenu::addEntries(menu, item, model.service(), localization);
    menu.addMenu(CollectionMenu::make(item, model, localization, &menu, std::move(prompt)));
    if (item.kind == ClipKind::image) {
        MenuAction::addItem(menu, text("Annotate"), [&model, item] { model.editImage(item); });
        if (item.ocrText && !item.ocrText->empty())
            MenuAction::addItem(menu, text("Copy Recognized Text"), [item] { copyRecognizedText(item); });
    }
    ClipboardService& service = model.service();
    MenuAction::addItem(menu, text(item.pinned ? "Unpin" : "Pin"), [&service, item] {
        service.setPinned(item.id, !item.pinned);
    });
    menu.addSeparator();
    QAction* remove = MenuAction::addItem(menu, text("Delete"), [&model, item] { ClipRowMenu::remove(item, model); });
    remove->setProperty("destructive", true);
}

} // namespace quillmere

#include "app/clipboard/CollectionMenus.h"

#include "app/base/L.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/clipboard/CollectionPrompt.h"
#include "app/kit/MenuAction.h"
#include "core/history/ClipStore.h"

#include <QAction>
#include <QMenu>

namespace quillmere {

namespace {

NamePrompt orDialog(NamePrompt prompt)
{
    return prompt ? std::move(prompt) : NamePrompt(&CollectionPrompt::ask);
}

QString text(Localization& localization, std::string_view key)
{
    return localizedString(localization, key, {});
}

} // namespace

QMenu* CollectionMenu::make(const ClipItem& item, ClipboardViewModel& model, Localization& localization,
                            QWidget* parent, NamePrompt prompt)
{
    prompt = orDialog(std::move(prompt));
    ClipboardService& service = model.service();
    const std::set<std::int64_t> holding = service.store().collections(item.id);

    auto* menu = new QMenu(text(localization, "Add to Collection"), parent);
    for (const ClipCollection& collection : model.collections()) {
        QAction* entry = MenuAction::addItem(*menu, QString::fromStdString(collection.name),
                                             [&service, item, collection] { service.toggle(item, collection); });
        entry->setCheckable(true);
        entry->setChecked(holding.contains(collection.id));
    }
    if (!model.collections().empty())
        menu->addSeparator();
    MenuAction::addItem(*menu, text(localization, "New Collection…"), [&service, &localization, item, prompt] {
        if (const auto name = prompt(text(localization, "New Collection"), ""))
            service.createCollection(*name, item);
    });
    return menu;
}

void CollectionChipMenu::fill(QMenu& menu, const ClipCollection& collection, ClipboardViewModel& model,
                              Localization& localization, NamePrompt prompt)
{
    prompt = orDialog(std::move(prompt));
    ClipboardService& service = model.service();
    const std::int64_t id = collection.id;
    MenuAction::addItem(menu, text(localization, "Rename…"), [&service, &localization, collection, prompt] {
        const auto name = prompt(text(localization, "Rename Collection"), collection.name);
        if (!name)
            return;
        service.renameCollection(collection.id, *name);
    });
    MenuAction::addItem(menu, text(localization, "New Collection…"), [&service, &localization, prompt] {
        if (const auto name = prompt(text(localization, "New Collection"), ""))
            service.createCollection(*name, std::nullopt);
    });
    menu.addSeparator();
    QAction* remove = MenuAction::addItem(menu, text(localization, "Delete Collection"), [&service, id] {
        service.deleteCollection(id);
    });
    remove->setProperty("destructive", true);
}

} // namespace quillmere

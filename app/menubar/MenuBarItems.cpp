#include "app/menubar/MenuBarItems.h"

#include <algorithm>

namespace quillmere::MenuBarItems {

namespace {

std::vector<Own>& records()
{
    static std::vector<Own> registered;
    return registered;
}

} // namespace

void registerItem(QObject* item, TitleSource title)
{
    auto& registered = records();
    std::erase_if(registered, [item](const Own& record) { return !record.item || record.item == item; });
    registered.push_back({item, std::move(title)});
}

std::vector<Own> own()
{
    std::vector<Own> alive;
    for (const auto& record : records()) {
        if (record.item)
            alive.push_back(record);
    }
    return alive;
}

} // namespace quillmere::MenuBarItems

#include "app/clipboard/SavedPasteboard.h"

#include "core/history/ClipRules.h"
#include "platform/desktop/Pasteboard.h"

namespace quillmere {

using namespace desktop;

namespace {

bool isAddressType(const std::string& type)
{
    return type == pasteboardType::fileURL || type == pasteboardType::url;
}

} // namespace

SavedPasteboard::SavedPasteboard(const Pasteboard& pasteboard)
{
    // The first item takes every type but addresses; each address (a
    // copied file, say) is an item of its own, as the copy made it.
    Item first;
    std::vector<Item> addresses;
    for (const std::string& type : pasteboard.types()) {
        if (type == ClipRules::selfCopyType)
            continue; // every saved item gets it below
        if (isAddressType(type)) {
            for (const std::string& address : pasteboard.strings(type))
                addresses.push_back({{type, QByteArray::fromStdString(address)}});
        } else if (auto data = pasteboard.data(type)) {
            first.emplace_back(type, std::move(*data));
        }
    }
    if (!first.empty())
        items.push_back(std::move(first));
    for (Item& item : addresses)
        items.push_back(std::move(item));
    for (Item& item : items)
        item.emplace_back(std::string(ClipRules::selfCopyType), QByteArray());
}

void SavedPasteboard::restore(Pasteboard& pasteboard) const
{
    pasteboard.clearContents();
    std::vector<PasteboardItem> written;
    for (const Item& item : items) {
        PasteboardItem made;
        for (const auto& [type, data] : item)
            made.setData(type, data);
        written.push_back(std::move(made));
    }
    if (!written.empty())
        pasteboard.writeItems(written);
}

} // namespace quillmere

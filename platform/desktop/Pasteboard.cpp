#include "platform/desktop/Pasteboard.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/LivePasteboard.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <algorithm>

namespace quillmere::desktop {

PasteboardItem::Entry& PasteboardItem::entry(const std::string& type)
{
    for (Entry& each : entries_)
        if (each.type == type)
            return each;
    return entries_.emplace_back(Entry{type, {}, {}});
}

const PasteboardItem::Entry* PasteboardItem::find(const std::string& type) const
{
    for (const Entry& each : entries_)
        if (each.type == type)
            return &each;
    return nullptr;
}

void PasteboardItem::setData(const std::string& type, QByteArray data)
{
    Entry& written = entry(type);
    written.data = std::move(data);
    written.provider.reset();
}

void PasteboardItem::setString(const std::string& type, const std::string& text)
{
    setData(type, QByteArray::fromStdString(text));
}

void PasteboardItem::setDataProvider(const std::string& type, DataProvider provider)
{
    Entry& written = entry(type);
    written.data.clear();
    written.provider = std::make_shared<const DataProvider>(std::move(provider));
}

std::optional<QByteArray> PasteboardItem::data(const std::string& type) const
{
    const Entry* found = find(type);
    if (!found)
        return std::nullopt;
    if (found->provider)
        return (*found->provider)();
    return found->data;
}

std::optional<std::string> PasteboardItem::string(const std::string& type) const
{
    if (auto bytes = data(type))
        return bytes->toStdString();
    return std::nullopt;
}

bool PasteboardItem::hasType(const std::string& type) const
{
    return find(type) != nullptr;
}

std::vector<std::string> PasteboardItem::types() const
{
    std::vector<std::string> names;
    for (const Entry& each : entries_)
        names.push_back(each.type);
    return names;
}

std::shared_ptr<const DataProvider> PasteboardItem::provider(const std::string& type) const
{
    const Entry* found = find(type);
    return found ? found->provider : nullptr;
}

bool operator==(const PasteboardItem& left, const PasteboardItem& right)
{
    if (left.types() != right.types())
        return false;
    for (const PasteboardItem::Entry& each : left.entries_) {
        if (each.provider && each.provider == right.provider(each.type))
            continue;
        if (left.data(each.type) != right.data(each.type))
            return false;
    }
    return true;
}

Pasteboard& Pasteboard::general()
{
    if (backend() == Backend::sim)
        return SimDesktop::shared().pasteboard();
    static LivePasteboard live;
    return live;
}

std::vector<std::string> Pasteboard::types() const
{
    std::vector<std::string> names;
    for (const PasteboardItem& item : items())
        for (const std::string& type : item.types())
            if (std::find(names.begin(), names.end(), type) == names.end())
                names.push_back(type);
    return names;
}

std::optional<QByteArray> Pasteboard::data(const std::string& type) const
{
    for (const PasteboardItem& item : items())
        if (auto bytes = item.data(type))
            return bytes;
    return std::nullopt;
}

std::optional<std::string> Pasteboard::string(const std::string& type) const
{
    if (auto bytes = data(type))
        return bytes->toStdString();
    return std::nullopt;
}

std::vector<std::string> Pasteboard::strings(const std::string& type) const
{
    std::vector<std::string> found;
    for (const PasteboardItem& item : items())
        if (auto text = item.string(type))
            found.push_back(std::move(*text));
    return found;
}

bool Pasteboard::setString(const std::string& text)
{
    clearContents();
    PasteboardItem item;
    item.setString(pasteboardType::string, text);
    return writeItems({item});
}

} // namespace quillmere::desktop

#include "platform/desktop/Pasteboard.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/LivePasteboard.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <algorithm>

namespace quillmere::desktop {

void PasteboardItem::setData(const std::string& type, QByteArray data)
{
    for (auto& entry : entries_) {
        if (entry.first == type) {
            entry.second = std::move(data);
            return;
        }
    }
    entries_.emplace_back(type, std::move(data));
}

void PasteboardItem::setString(const std::string& type, const std::string& text)
{
    setData(type, QByteArray::fromStdString(text));
}

std::optional<QByteArray> PasteboardItem::data(const std::string& type) const
{
    for (const auto& entry : entries_)
        if (entry.first == type)
            return entry.second;
    return std::nullopt;
}

std::optional<std::string> PasteboardItem::string(const std::string& type) const
{
    if (auto bytes = data(type))
        return bytes->toStdString();
    return std::nullopt;
}

bool PasteboardItem::hasType(const std::string& type) const
{
    return data(type).has_value();
}

std::vector<std::string> PasteboardItem::types() const
{
    std::vector<std::string> names;
    for (const auto& entry : entries_)
        names.push_back(entry.first);
    return names;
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

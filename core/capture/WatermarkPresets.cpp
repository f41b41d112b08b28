#include "core/capture/WatermarkPresets.h"

#include "core/support/Characters.h"
#include "core/support/JsonRead.h"
#include "core/support/JsonWriter.h"
#include "core/support/Utf8.h"

#include <algorithm>
#include <set>

namespace quillmere {

WatermarkPresets::WatermarkPresets(std::vector<Watermark> items, std::optional<Uuid> selectedID)
{
    if (items.size() > static_cast<std::size_t>(maxCount))
        items.resize(maxCount);
    std::set<Uuid> seen;
    for (auto& item : items) {
        if (seen.count(item.id))
            item.id = Uuid::random();
        seen.insert(item.id);
        items_.push_back(std::move(item));
    }
    if (items_.empty())
        items_.push_back(Watermark::signature("Signature"));
    const bool known = selectedID && std::any_of(items_.begin(), items_.end(), [&](const Watermark& w) { return w.id == *selectedID; });
    selectedID_ = known ? *selectedID : items_.front().id;
}

WatermarkPresets WatermarkPresets::factory(const std::string& signature, const std::string& confidential,
                                           const std::string& confidentialLine)
{
    return WatermarkPresets({Watermark::signature(signature), Watermark::confidential(confidential, confidentialLine)}, std::nullopt);
}

WatermarkPresets WatermarkPresets::decode(const std::optional<std::string>& data,
                                          const std::function<WatermarkPresets()>& fallback)
{
    if (!data)
        return fallback();
    try {
        return fromJson(nlohmann::json::parse(*data));
    } catch (const std::exception&) {
        return fallback();
    }
}

const Watermark& WatermarkPresets::selected() const
{
    for (const auto& item : items_) {
        if (item.id == selectedID_)
            return item;
    }
    return items_.front();
}

std::optional<Watermark> WatermarkPresets::preset(const std::optional<Uuid>& id) const
{
    if (!id)
        return std::nullopt;
    for (const auto& item : items_) {
        if (item.id == *id)
            return item;
    }
    return std::nullopt;
}

std::vector<Watermark>::iterator WatermarkPresets::find(const Uuid& id)
{
    return std::find_if(items_.begin(), items_.end(), [&](const Watermark& w) { return w.id == id; });
}

void WatermarkPresets::select(const Uuid& id)
{
    if (find(id) != items_.end())
        selectedID_ = id;
}

void WatermarkPresets::update(const Watermark& watermark)
{
    if (const auto it = find(watermark.id); it != items_.end())
        *it = watermark;
}

std::string WatermarkPresets::uniqueName(const std::string& base) const
{
    std::set<std::string> names;
    for (const auto& item : items_)
        names.insert(item.name);
    if (!names.count(base))
        return base;
    for (int n = 2;; ++n) {
        auto candidate = base + " " + std::to_string(n);
        if (!names.count(candidate))
            return candidate;
    }
}

std::optional<Watermark> WatermarkPresets::add(const std::string& named)
{
    if (!canAdd())
        return std::nullopt;
    Watermark copy = selected();
    copy.id = Uuid::random();
    copy.name = uniqueName(named);
    items_.push_back(copy);
    selectedID_ = copy.id;
    return copy;
}

std::optional<Watermark> WatermarkPresets::duplicate(const Uuid& id, const std::string& suffix)
{
    const auto it = find(id);
    if (!canAdd() || it == items_.end())
        return std::nullopt;
    Watermark copy = *it;
    copy.id = Uuid::random();
    copy.name = uniqueName(it->name + " " + suffix);
    items_.insert(it + 1, copy);
    selectedID_ = copy.id;
    return copy;
}

void WatermarkPresets::rename(const Uuid& id, std::string_view to)
{
    const auto name = chars::trimmed(to);
    if (name.empty())
        return;
    if (const auto it = find(id); it != items_.end())
        it->name = utf8::graphemePrefix(name, 40);
}

void WatermarkPresets::remove(const Uuid& id)
{
    if (!canDelete())
        return;
    const auto it = find(id);
    if (it == items_.end())
        return;
    const auto index = static_cast<std::size_t>(it - items_.begin());
    const bool wasSelected = it->id == selectedID_;
    items_.erase(it);
    if (wasSelected)
        selectedID_ = items_[std::min(index, items_.size() - 1)].id;
}

void WatermarkPresets::move(const Uuid& id, int by)
{
    const auto it = find(id);
    if (it == items_.end())
        return;
    const auto index = static_cast<long long>(it - items_.begin());
    const auto target = std::clamp(index + by, 0LL, static_cast<long long>(items_.size()) - 1);
    if (target != index)
        std::swap(items_[static_cast<std::size_t>(index)], items_[static_cast<std::size_t>(target)]);
}

nlohmann::ordered_json WatermarkPresets::toJson() const
{
    nlohmann::ordered_json object;
    object["items"] = nlohmann::ordered_json::array();
    for (const auto& item : items_)
        object["items"].push_back(item.toJson());
    object["selectedID"] = selectedID_.string();
    return object;
}

WatermarkPresets WatermarkPresets::fromJson(const nlohmann::json& object)
{
    if (!object.is_object())
        json::throwMismatch("presets", "an object");
    std::vector<Watermark> items;
    if (const auto* list = json::member(object, "items")) {
        if (!list->is_array())
            json::throwMismatch("items", "an array");
        for (const auto& element : *list)
            items.push_back(Watermark::fromJson(element));
    }
    std::optional<Uuid> selected;
    if (const auto* id = json::member(object, "selectedID")) {
        selected = id->is_string() ? Uuid::parse(id->get_ref<const std::string&>()) : std::nullopt;
        if (!selected)
            throw json::DecodingError(json::DecodingError::Kind::dataCorrupted, "Invalid UUID under \"selectedID\".");
    }
    return WatermarkPresets(std::move(items), selected);
}

std::string WatermarkPresets::encoded() const
{
    return json::write(toJson());
}

} // namespace quillmere

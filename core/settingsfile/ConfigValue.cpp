#include "core/settingsfile/ConfigValue.h"

#include "core/support/Characters.h"

namespace quillmere {

namespace {

ConfigValue::Map normalized(const ConfigValue::Map& map)
{
    ConfigValue::Map out;
    for (const auto& [key, value] : map)
        out.emplace(chars::nfc(key), chars::nfc(value));
    return out;
}

} // namespace

ConfigValue ConfigValue::boolean(bool value)
{
    ConfigValue v;
    v.storage_.emplace<0>(value);
    return v;
}

ConfigValue ConfigValue::number(double value)
{
    ConfigValue v;
    v.storage_.emplace<1>(value);
    return v;
}

ConfigValue ConfigValue::text(std::string value)
{
    ConfigValue v;
    v.storage_.emplace<2>(std::move(value));
    return v;
}

ConfigValue ConfigValue::list(List value)
{
    ConfigValue v;
    v.storage_.emplace<3>(std::move(value));
    return v;
}

ConfigValue ConfigValue::map(Map value)
{
    ConfigValue v;
    v.storage_.emplace<4>(std::move(value));
    return v;
}

std::optional<bool> ConfigValue::asBool() const
{
    if (const auto* v = std::get_if<0>(&storage_))
        return *v;
    return std::nullopt;
}

std::optional<double> ConfigValue::asNumber() const
{
    if (const auto* v = std::get_if<1>(&storage_))
        return *v;
    return std::nullopt;
}

std::optional<std::string> ConfigValue::asText() const
{
    if (const auto* v = std::get_if<2>(&storage_))
        return *v;
    return std::nullopt;
}

std::optional<ConfigValue::List> ConfigValue::asList() const
{
    if (const auto* v = std::get_if<3>(&storage_))
        return *v;
    return std::nullopt;
}

std::optional<ConfigValue::Map> ConfigValue::asMap() const
{
    if (const auto* v = std::get_if<4>(&storage_))
        return *v;
    return std::nullopt;
}

ConfigValue ConfigValue::fromJson(const nlohmann::json& value)
{
    if (value.is_boolean())
        return boolean(value.get<bool>());
    if (value.is_number())
        return number(value.get<double>());
    if (value.is_string())
        return text(value.get<std::string>());
    if (value.is_array()) {
        List items;
        items.reserve(value.size());
        for (const auto& element : value) {
            if (!element.is_string())
                return unknown();
            items.push_back(element.get<std::string>());
        }
        return list(std::move(items));
    }
    if (value.is_object()) {
        Map entries;
        for (const auto& [key, element] : value.items()) {
            if (!element.is_string())
                return unknown();
            entries.emplace(key, element.get<std::string>());
        }
        return map(std::move(entries));
    }
    return unknown();
}

nlohmann::ordered_json ConfigValue::toJson() const
{
    switch (storage_.index()) {
    case 0: return std::get<0>(storage_);
    case 1: return std::get<1>(storage_);
    case 2: return std::get<2>(storage_);
    case 3: return std::get<3>(storage_);
    case 4: {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [key, value] : std::get<4>(storage_))
            object[key] = value;
        return object;
    }
    default: return nullptr;
    }
}

bool operator==(const ConfigValue& a, const ConfigValue& b)
{
    if (a.storage_.index() != b.storage_.index())
        return false;
    switch (a.storage_.index()) {
    case 0: return std::get<0>(a.storage_) == std::get<0>(b.storage_);
    case 1: return std::get<1>(a.storage_) == std::get<1>(b.storage_);
    case 2: return chars::canonicallyEqual(std::get<2>(a.storage_), std::get<2>(b.storage_));
    case 3: {
        const auto& x = std::get<3>(a.storage_);
        const auto& y = std::get<3>(b.storage_);
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!chars::canonicallyEqual(x[i], y[i]))
                return false;
        }
        return true;
    }
    case 4: return normalized(std::get<4>(a.storage_)) == normalized(std::get<4>(b.storage_));
    default: return true;
    }
}

} // namespace quillmere

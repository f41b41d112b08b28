#include "platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace quillmere::propertylist {

namespace {

struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

std::optional<PropertyValue> fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return PropertyValue(value != 0);
    }
    case PLIST_UINT: {
        // The files store integers signed; this libplist only hands out the
        // unsigned reading of the same 64 bits.
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return PropertyValue(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return PropertyValue(value);
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return PropertyValue(std::string(text ? text : "", text ? length : 0));
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
        return PropertyValue(bytes ? PropertyData(begin, begin + length) : PropertyData{});
    }
    case PLIST_DATE: {
        std::int32_t seconds = 0;
        std::int32_t micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        return PropertyValue(PropertyDate{seconds + micros / 1e6});
    }
    case PLIST_ARRAY: {
        PropertyValue::Array items;
        const std::uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (std::uint32_t index = 0; index < count; ++index) {
            if (auto item = fromNode(plist_array_get_item(node, index)))
                items.push_back(std::move(*item));
        }
        return PropertyValue(std::move(items));
    }
    case PLIST_DICT: {
        PropertyValue::Dictionary entries;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            if (auto value = fromNode(item))
                entries.insert_or_assign(key ? std::string(key) : std::string(), std::move(*value));
            std::free(key);
        }
        std::free(iter);
        return PropertyValue(std::move(entries));
    }
    default:
        return std::nullopt; // keys, uids: not values of ours
    }
}

plist_t toNode(const PropertyValue& value)
{
    return std::visit(
        [](const auto& v) -> plist_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return plist_new_bool(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return plist_new_uint(static_cast<std::uint64_t>(v));
            } else if constexpr (std::is_same_v<T, double>) {
                return plist_new_real(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return plist_new_string(v.c_str());
            } else if constexpr (std::is_same_v<T, PropertyData>) {
                return plist_new_data(reinterpret_cast<const char*>(v.data()), v.size());
            } else if constexpr (std::is_same_v<T, PropertyDate>) {
                double whole = std::floor(v.secondsSince2001);
                whole = std::clamp(whole, double(std::numeric_limits<std::int32_t>::min()),
                    double(std::numeric_limits<std::int32_t>::max()));
                const auto micros = static_cast<std::int32_t>(std::lround((v.secondsSince2001 - whole) * 1e6));
                return plist_new_date(static_cast<std::int32_t>(whole), std::clamp(micros, 0, 999999));
            } else if constexpr (std::is_same_v<T, PropertyValue::Array>) {
                plist_t array = plist_new_array();
                for (const auto& item : v)
                    plist_array_append_item(array, toNode(item));
                return array;
            } else {
                plist_t dict = plist_new_dict();
                for (const auto& [key, item] : v)
                    plist_dict_set_item(dict, key.c_str(), toNode(item));
                return dict;
            }
        },
        value.storage());
}

} // namespace

std::optional<PropertyValue> decode(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    Node owner(root);
    return fromNode(root);
}

std::string encode(const PropertyValue& value, Format format)
{
    Node root(toNode(value));
    char* bytes = nullptr;
    std::uint32_t length = 0;
    std::string result;
    if (format == Format::binary) {
        plist_to_bin(root.get(), &bytes, &length);
        if (bytes)
            result.assign(bytes, length);
        plist_to_bin_free(bytes);
    } else {
        plist_to_xml(root.get(), &bytes, &length);
        if (bytes)
            result.assign(bytes, length);
        plist_to_xml_free(bytes);
    }
    return result;
}

std::optional<PropertyValue> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return decode(bytes);
}

} // namespace quillmere::propertylist

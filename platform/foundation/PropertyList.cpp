#include "platform/foundation/PropertyList.h"

#include "core/support/Utf8.h"
#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/PropertyListDates.h"
#include "platform/foundation/XmlShape.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace quillmere::propertylist {

namespace {

struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

struct Damaged {};

std::string checkedText(const char* text, std::size_t length)
{
    const std::string_view view(text ? text : "", text ? length : 0);
    if (view.find('\0') != std::string_view::npos || !utf8::isValid(view))
        throw Damaged{};
    return std::string(view);
}

// The XML text was checked for nesting before it was read; the depth guard
// only backs that up.
std::optional<PropertyValue> fromNode(plist_t node, std::size_t depth)
{
    if (depth > maxNesting)
        throw Damaged{};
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
        return PropertyValue(checkedText(text, length));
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
        return PropertyValue(dateOf(StoredDate{seconds, micros}));
    }
    case PLIST_ARRAY: {
        PropertyValue::Array items;
        const std::uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (std::uint32_t index = 0; index < count; ++index) {
            if (auto item = fromNode(plist_array_get_item(node, index), depth + 1))
                items.push_back(std::move(*item));
        }
        return PropertyValue(std::move(items));
    }
    case PLIST_DICT: {
        // Keys come from text free of NUL bytes, so the C-string accessor is safe.
        PropertyValue::Dictionary entries;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        const std::unique_ptr<void, decltype(&std::free)> iterOwner(iter, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            const std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
            if (!item)
                break;
            std::string name = checkedText(key, key ? std::strlen(key) : 0);
            if (auto value = fromNode(item, depth + 1))
                entries.insert_or_assign(std::move(name), std::move(*value));
        }
        return PropertyValue(std::move(entries));
    }
    default:
        return std::nullopt; // keys, uids: not values of ours
    }
}

std::optional<PropertyValue> decodeXml(std::string_view bytes)
{
    // XML has no NUL character; the reader would cut texts at one. Every
    // value but the root may come with a key element.
    if (bytes.find('\0') != std::string_view::npos || !xmlShapeWithin(bytes, maxNesting, 2 * maxValues + 2))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_xml(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    Node owner(root);
    try {
        return fromNode(root, 0);
    } catch (const Damaged&) {
        return std::nullopt;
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
                // A moment out of range is written as the epoch; writers that
                // must be exact compare the result with what they meant.
                const auto stored = storedDate(v.secondsSince2001).value_or(StoredDate{});
                return plist_new_date(stored.seconds, stored.micros);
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
    if (bytes.starts_with("bplist"))
        return decodeBinary(bytes);
    return decodeXml(bytes);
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

std::optional<PropertyValue> readFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    const auto bytes = readBoundedFile(path, maxBytes);
    return bytes ? decode(*bytes) : std::nullopt;
}

} // namespace quillmere::propertylist

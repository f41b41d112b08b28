#include "core/support/JsonRead.h"

#include <cmath>

namespace quillmere::json {

std::optional<std::int64_t> asInt64(const nlohmann::json& value)
{
    // The parser keeps every non-negative integer unsigned, and answers "is an
    // integer" for those too: test the unsigned kind first.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return static_cast<std::int64_t>(n);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> asUInt64(const nlohmann::json& value)
{
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < 0)
            return std::nullopt;
        return static_cast<std::uint64_t>(n);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= 0 && d < 18446744073709551616.0)
            return static_cast<std::uint64_t>(d);
    }
    return std::nullopt;
}

const nlohmann::json* member(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

void throwMismatch(const char* key, const char* expected)
{
    throw DecodingError(DecodingError::Kind::typeMismatch, std::string("Expected ") + expected + " for \"" + key + "\".");
}

std::size_t caseIndex(const nlohmann::json& object, std::span<const std::string_view> names)
{
    std::optional<std::size_t> found;
    std::size_t count = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (object.is_object() && object.contains(std::string(names[i]))) {
            found = i;
            ++count;
        }
    }
    if (count != 1)
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    return *found;
}

const nlohmann::json& required(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        throwMismatch(key, "an object holding it");
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        throw DecodingError(DecodingError::Kind::keyNotFound, std::string("No value for \"") + key + "\".");
    return *it;
}

std::string requiredString(const nlohmann::json& object, const char* key)
{
    const auto& value = required(object, key);
    if (!value.is_string())
        throwMismatch(key, "a string");
    return value.get<std::string>();
}

double requiredDouble(const nlohmann::json& object, const char* key)
{
    const auto& value = required(object, key);
    if (!value.is_number())
        throwMismatch(key, "a number");
    return value.get<double>();
}

bool nestingWithin(std::string_view text, std::size_t maxDepth)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

} // namespace quillmere::json

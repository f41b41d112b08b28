#include "app/base/PreferenceReading.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmere::preference_reading {

bool valueBool(const UserDefaults& defaults, std::string_view key, bool fallback)
{
    const auto value = defaults.object(key);
    const auto number = value ? value->number() : std::nullopt;
    if (!number || (*number != 0 && *number != 1))
        return fallback;
    return *number == 1;
}

int valueInt(const UserDefaults& defaults, std::string_view key, int fallback)
{
    const auto value = defaults.object(key);
    if (!value)
        return fallback;
    if (const auto* integer = value->get<std::int64_t>()) {
        if (*integer < std::numeric_limits<int>::min() || *integer > std::numeric_limits<int>::max())
            return fallback;
        return static_cast<int>(*integer);
    }
    const auto number = value->number();
    if (!number || !std::isfinite(*number) || *number != std::trunc(*number)
        || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(*number);
}

double valueReal(const UserDefaults& defaults, std::string_view key, double fallback)
{
    const auto value = defaults.object(key);
    const auto number = value ? value->number() : std::nullopt;
    return number ? *number : fallback;
}

bool accessorBool(const UserDefaults& defaults, std::string_view key)
{
    return defaults.boolForKey(key);
}

int accessorInt(const UserDefaults& defaults, std::string_view key)
{
    const std::int64_t value = defaults.integerForKey(key);
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string text(const UserDefaults& defaults, std::string_view key, std::string_view fallback)
{
    return defaults.stringForKey(key).value_or(std::string(fallback));
}

std::optional<std::string> data(const UserDefaults& defaults, std::string_view key)
{
    const auto bytes = defaults.dataForKey(key);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

} // namespace quillmere::preference_reading

#pragma once

#include "platform/foundation/PropertyValue.h"

#include <cstdint>
#include <optional>

namespace quillmere::propertylist {

// Dates are kept as whole seconds (32 bits) and microseconds.
struct StoredDate {
    std::int32_t seconds = 0;
    std::int32_t micros = 0;
};

// The stored form of a moment; nothing when it lies outside what can be kept.
std::optional<StoredDate> storedDate(double secondsSince2001);
PropertyDate dateOf(StoredDate stored);

// The moment as a file keeps it: to the microsecond; nothing outside the range.
inline std::optional<PropertyDate> storableDate(double secondsSince2001)
{
    const auto stored = storedDate(secondsSince2001);
    return stored ? std::optional(dateOf(*stored)) : std::nullopt;
}

} // namespace quillmere::propertylist

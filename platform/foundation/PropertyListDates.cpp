#include "platform/foundation/PropertyListDates.h"

#include <cmath>
#include <limits>

namespace quillmere::propertylist {

std::optional<StoredDate> storedDate(double secondsSince2001)
{
    if (!std::isfinite(secondsSince2001))
        return std::nullopt;
    double whole = std::floor(secondsSince2001);
    double micros = std::round((secondsSince2001 - whole) * 1e6);
    if (micros >= 1e6) {
        whole += 1;
        micros = 0;
    }
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return StoredDate{static_cast<std::int32_t>(whole), static_cast<std::int32_t>(micros)};
}

PropertyDate dateOf(StoredDate stored)
{
    return PropertyDate{stored.seconds + stored.micros / 1e6};
}

} // namespace quillmere::propertylist

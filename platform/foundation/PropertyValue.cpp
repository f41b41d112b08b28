#include "platform/foundation/PropertyValue.h"

namespace quillmere {

std::optional<double> PropertyValue::number() const
{
    if (const auto* flag = get<bool>())
        return *flag ? 1.0 : 0.0;
    if (const auto* integer = get<std::int64_t>())
        return static_cast<double>(*integer);
    if (const auto* real = get<double>())
        return *real;
    return std::nullopt;
}

} // namespace quillmere

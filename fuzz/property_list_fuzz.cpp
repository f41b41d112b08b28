// Any bytes must be read as a property list or refused, never crash; what is
// read can always be written and read back unchanged.
#include "platform/foundation/PropertyList.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using quillmere::PropertyValue;

// Equality in which a NaN equals a NaN, as the file keeps it.
bool same(const PropertyValue& a, const PropertyValue& b)
{
    if (a.storage().index() != b.storage().index())
        return false;
    if (const auto* real = a.get<double>())
        return *real == *b.get<double>() || (std::isnan(*real) && std::isnan(*b.get<double>()));
    if (const auto* items = a.get<PropertyValue::Array>()) {
        const auto& others = *b.get<PropertyValue::Array>();
        if (items->size() != others.size())
            return false;
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (!same((*items)[i], others[i]))
                return false;
        }
        return true;
    }
    if (const auto* entries = a.get<PropertyValue::Dictionary>()) {
        const auto& others = *b.get<PropertyValue::Dictionary>();
        if (entries->size() != others.size())
            return false;
        for (auto it = entries->begin(), other = others.begin(); it != entries->end(); ++it, ++other) {
            if (it->first != other->first || !same(it->second, other->second))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace propertylist = quillmere::propertylist;
    const auto value = propertylist::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    const auto again = propertylist::decode(propertylist::encode(*value, propertylist::Format::binary));
    if (!again || !same(*again, *value))
        std::abort();
    return 0;
}

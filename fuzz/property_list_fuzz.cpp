// Any bytes must be read as a property list or refused, never crash; what is
// read can always be written and read back to the same file.
#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace propertylist = quillmere::propertylist;
    const auto value = propertylist::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    const auto written = propertylist::encode(*value, propertylist::Format::binary);
    const auto again = propertylist::decode(written);
    if (!again || propertylist::encode(*again, propertylist::Format::binary) != written)
        std::abort();
    return 0;
}

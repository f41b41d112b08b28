// Any bytes must end as a table of entries or as no table, never a crash.
#include "platform/foundation/StringTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto entries = quillmere::StringTable::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (entries) {
        quillmere::StringTable table;
        table.merge(*entries);
    }
    return 0;
}

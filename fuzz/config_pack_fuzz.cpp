// Any bytes must end as a cleaned pack or one of the reader's errors.
#include "core/settingsfile/ConfigPack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto pack = quillmere::ConfigPack::read(bytes);
        // A pack that was read is clean, so it can always be written and read again.
        const auto again = quillmere::ConfigPack::read(pack.data());
        if (again.groups() != pack.groups())
            std::abort();
    } catch (const quillmere::ConfigPackError&) {
    }
    return 0;
}

// Any bytes must end as styled text or as nothing, never a crash or a hang.
#include "platform/foundation/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto document = quillmere::styled::readRtf(std::span<const std::uint8_t>(data, size));
    std::size_t characters = 0;
    if (document)
        for (const auto& paragraph : document->paragraphs)
            for (const auto& run : paragraph.runs)
                characters += run.text.size();
    return characters == SIZE_MAX ? 1 : 0;
}

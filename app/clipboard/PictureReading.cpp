#include "app/clipboard/PictureReading.h"

namespace quillmere {

PictureReading PictureReading::engines()
{
    // No engine yet: pictures keep no recognised text, so a later start
    // with one recognises them.
    return PictureReading{
        [] { return false; },
        [](const Bitmap&) -> std::optional<std::string> { return std::nullopt; },
        [](const Bitmap&) { return std::vector<std::string>{}; },
    };
}

} // namespace quillmere

#pragma once

#include "core/support/Bitmap.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The text and code recognition the clipboard service runs on recorded
// pictures. Each function may run on any worker thread.
struct PictureReading {
    // Whether text recognition can run at all (its engine and languages).
    std::function<bool()> available;
    // The recognised lines joined by line feeds; nothing when it failed.
    std::function<std::optional<std::string>(const Bitmap&)> recognize;
    // The texts of the codes in reading order, each once.
    std::function<std::vector<std::string>(const Bitmap&)> readCodes;

    // The system's recognition engines.
    static PictureReading engines();
};

} // namespace quillmere

#pragma once

#include "core/capture/RectMath.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quillmere {

// The values a watermark's placeholders take for one capture. Stored beside
// the watermark in an editable screenshot file, so a reopened capture draws
// the same date, names and size.
struct WatermarkContext {
    double date = 0;        // the capture's moment, seconds since 1970
    std::string timeZone;   // identifier the date and time are written in, e.g. "Europe/Berlin"
    std::optional<std::string> userName;
    std::optional<std::string> appName;
    std::optional<Size> pixelSize; // absent: the drawing uses the picture's own size

    friend bool operator==(const WatermarkContext&, const WatermarkContext&) = default;

    // {"date": seconds since 2001, "timeZone": {"identifier": …}, "userName", "appName",
    // "pixelSize": [w, h]}, the last three only when present.
    nlohmann::ordered_json toJson() const;

    // None when "date" or "timeZone" is missing, a value has the wrong type or
    // the time zone is unknown; the enclosing document decides what follows.
    static std::optional<WatermarkContext> fromJson(const nlohmann::json& json);
    static std::optional<WatermarkContext> fromJson(const nlohmann::ordered_json& json);
};

} // namespace quillmere

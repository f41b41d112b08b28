#pragma once

#include "core/support/Geometry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The most recent area capture: its display and its rectangle in that
// display's local points.
struct LastArea {
    struct Screen {
        std::uint32_t displayID = 0;
        Size size;
        friend bool operator==(const Screen&, const Screen&) = default;
    };

    struct Resolved {
        int index = 0;   // position in the given screens
        Rect rect;       // the area to use on that screen
        friend bool operator==(const Resolved&, const Resolved&) = default;
    };

    std::uint32_t displayID = 0;
    Rect rect;

    // Finds a screen for the area and fits the area onto it; nothing when
    // there is no screen or the fitted area is under 4 points either way.
    std::optional<Resolved> resolve(const std::vector<Screen>& screens, int fallback) const;

    nlohmann::ordered_json toJson() const;
    static LastArea fromJson(const nlohmann::json& object); // throws json::DecodingError
    std::string encoded() const;
    static std::optional<LastArea> decoded(std::string_view data);

    friend bool operator==(const LastArea&, const LastArea&) = default;
};

} // namespace quillmere

#pragma once

#include "core/support/Geometry.h"
#include "platform/desktop/ScreenCapture.h"

#include <cstdint>

namespace quillmere {

enum class SelectionMode { area, window, ruler, colour };

// What the user chose in the overlay. Rectangles are in the chosen screen's
// own points (origin at its bottom-left corner, y up), clipped to it.
struct Selection {
    enum class Kind { area, window, screen, cancelled };

    Kind kind = Kind::cancelled;
    desktop::ScreenShot shot;
    Rect rect;
    std::uint32_t windowNumber = 0;

    static Selection area(desktop::ScreenShot shot, Rect rect) { return {Kind::area, std::move(shot), rect, 0}; }
    static Selection window(std::uint32_t number, desktop::ScreenShot shot, Rect rect)
    {
        return {Kind::window, std::move(shot), rect, number};
    }
    static Selection screen(desktop::ScreenShot shot) { return {Kind::screen, std::move(shot), {}, 0}; }
    static Selection cancelled() { return {}; }
};

} // namespace quillmere

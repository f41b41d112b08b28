#include "core/support/Bitmap.h"

namespace quillmere {

Bitmap::Bitmap(int w, int h, Rgba fill)
    : width(w > 0 ? w : 0)
    , height(h > 0 ? h : 0)
    , pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
{
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

bool Bitmap::isOpaque() const
{
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 255)
            return false;
    }
    return true;
}

Rgba Bitmap::at(int x, int y) const
{
    const auto* p = row(y) + static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::set(int x, int y, Rgba colour)
{
    auto* p = row(y) + static_cast<std::size_t>(x) * 4;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

} // namespace quillmere

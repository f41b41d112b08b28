#include "platform/media/GrayPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillmere::media {

GrayPicture grayOverWhite(const Bitmap& picture)
{
    GrayPicture gray;
    if (picture.empty() || picture.pixels.size() != picture.rowBytes() * static_cast<std::size_t>(picture.height))
        return gray;
    gray.width = picture.width;
    gray.height = picture.height;
    gray.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    const std::uint8_t* source = picture.pixels.data();
    for (std::uint8_t& out : gray.pixels) {
        // Rec. 601 weights in 1/256ths.
        const unsigned luma = (77u * source[0] + 150u * source[1] + 29u * source[2]) >> 8;
        const unsigned alpha = source[3];
        out = static_cast<std::uint8_t>((luma * alpha + 255u * (255u - alpha) + 127u) / 255u);
        source += 4;
    }
    return gray;
}

GrayPicture inverted(GrayPicture picture)
{
    for (std::uint8_t& value : picture.pixels)
        value = static_cast<std::uint8_t>(255 - value);
    return picture;
}

bool isFaint(const GrayPicture& picture)
{
    // Ordinary text has ink well below this.
    constexpr std::uint8_t faintest = 128;
    return !picture.pixels.empty() && *std::min_element(picture.pixels.begin(), picture.pixels.end()) > faintest;
}

GrayPicture deepened(GrayPicture picture)
{
    constexpr double power = 6;
    std::array<std::uint8_t, 256> curve{};
    for (std::size_t value = 0; value < curve.size(); ++value)
        curve[value] = static_cast<std::uint8_t>(std::lround(255 * std::pow(value / 255.0, power)));
    for (std::uint8_t& value : picture.pixels)
        value = curve[value];
    return picture;
}

} // namespace quillmere::media

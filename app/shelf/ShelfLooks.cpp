#include "app/shelf/ShelfLooks.h"

#include "app/base/L.h"

#include <type_traits>

namespace quillmere::looks {

namespace {

struct Row {
    const char* tag;
    const char* symbol;
    double hue;
    double saturation;
    double brightness;
};

// Link and colour rows take their colour from the clip.
Row row(const ClipLook& look)
{
    return std::visit(
        [](const auto& value) -> Row {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, ClipLook::Link>)
                return {"Link", "link", ClipLook::hue(value.host), 0.65, 1};
            else if constexpr (std::is_same_v<T, ClipLook::RGBA>)
                return {"Colour", "paintpalette.fill", 0, 0, 0};
            else if constexpr (std::is_same_v<T, ClipLook::Email>)
                return {"Email", "at", 0.08, 0.75, 1};
            else if constexpr (std::is_same_v<T, ClipLook::Text>)
                return {"Text", "text.quote", 0.7, 0.55, 1};
            else if constexpr (std::is_same_v<T, ClipLook::Code>)
                return {"Code", "chevron.left.forwardslash.chevron.right", 0.44, 0.75, 0.9};
            else if constexpr (std::is_same_v<T, ClipLook::Image>)
                return {"Image", "photo", 0.93, 0.6, 1};
            else
                return {"Files", "folder.fill", 0.11, 0.8, 1};
        },
        look.value);
}

} // namespace

QString tag(const ClipLook& look, Localization& localization)
{
    return localizedString(localization, row(look).tag, {});
}

QColor accent(const ClipLook& look)
{
    if (const auto* colour = std::get_if<ClipLook::RGBA>(&look.value))
        return QColor::fromRgbF(float(colour->r), float(colour->g), float(colour->b), 1);
    const Row values = row(look);
    return QColor::fromHsvF(float(values.hue), float(values.saturation), float(values.brightness));
}

std::string_view symbol(const ClipLook& look)
{
    return row(look).symbol;
}

QColor idleTint()
{
    return QColor::fromHsvF(0.62f, 0.6f, 1);
}

} // namespace quillmere::looks

#pragma once

#include "core/capture/Watermark.h"
#include "core/capture/WatermarkVariable.h"
#include "core/support/Uuid.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace quillmere {

class Preferences;

// What the watermark views share: the rename prompt, colour conversion,
// the logo chooser and clean-up, colour swatches and display titles. Main
// thread only; the prompt and the chooser are modal.
namespace WatermarkActions {

// White, near black, grey, red, orange, yellow, green, blue.
inline constexpr std::array<std::uint32_t, 8> swatches = {0xFFFFFF, 0x1C1C1E, 0x8E8E93, 0xFF3B30,
                                                          0xFF9500, 0xFFCC00, 0x34C759, 0x0A84FF};

// Asks for a new name of the preset and stores it; the renamed preset, or
// none when cancelled or when no preset has the id.
std::optional<Watermark> rename(const Uuid& id, Preferences& preferences);
std::optional<Watermark> rename(const Uuid& id);

// 0xRRGGBB of a colour in sRGB, components beyond 0…1 clamped, alpha
// ignored; none for an invalid colour.
std::optional<std::uint32_t> hex(const QColor& colour);

// The colour of 0xRRGGBB, opaque.
QColor color(std::uint32_t value);

// Lets the user pick a picture and stores it as a logo; its file name, or
// none (after telling the user when the picture could not be read).
std::optional<std::string> chooseLogo();

// The logos to keep: those the presets name and those the open editors show.
std::set<std::string> logosInUse(const Preferences& preferences);

// Deletes every logo file not in use.
void cleanUpLogos(Preferences& preferences);
void cleanUpLogos();

// A font name as the menus show it: the design's title, or a family's own name.
QString fontTitle(const std::string& font);

QString title(WatermarkVariable variable);
QString title(Watermark::Weight weight);
QString title(Watermark::Placement placement);
QString title(Watermark::Position position);

} // namespace WatermarkActions
} // namespace quillmere

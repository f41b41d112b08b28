#pragma once

#include "platform/foundation/StyledText.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillmere::styled {

// Groups nested deeper than this end the reading.
inline constexpr int rtfMaxDepth = 100;

// Reads RTF into styled text: code pages (\ansicpg, \fcharset), \'hh and
// \uN with \ucN, the font and colour tables, character and paragraph
// formats and HYPERLINK fields (kept as links, never opened). Other
// destinations are skipped. Every run names a font family: its own, else
// the \deff font, else Helvetica, at 12 points unless sized.
//
// Damaged input gives what was read up to the damage; bytes that do not
// start with "{\rtf" give nothing.
std::optional<Document> readRtf(std::span<const std::uint8_t> bytes);
std::optional<Document> readRtf(std::string_view bytes);

} // namespace quillmere::styled

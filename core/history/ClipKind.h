#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillmere {

// What a clip holds. The raw value is the name stored in the database and
// fed into the clip digest.
enum class ClipKind { text, link, image, files };

inline constexpr std::array<ClipKind, 4> allClipKinds{ClipKind::text, ClipKind::link, ClipKind::image,
                                                      ClipKind::files};

std::string_view rawValue(ClipKind kind);

// Exact and case-sensitive: "Text" or "" give nothing.
std::optional<ClipKind> clipKindFromRawValue(std::string_view rawValue);

} // namespace quillmere

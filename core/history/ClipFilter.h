#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillmere {

// The filters above the history list, in chip order.
enum class ClipFilter { all, text, link, image, files, pinned };

inline constexpr std::array<ClipFilter, 6> allClipFilters{ClipFilter::all,   ClipFilter::text,  ClipFilter::link,
                                                          ClipFilter::image, ClipFilter::files, ClipFilter::pinned};

std::string_view rawValue(ClipFilter filter);

// Exact and case-sensitive; any other text gives nothing.
std::optional<ClipFilter> clipFilterFromRawValue(std::string_view rawValue);

} // namespace quillmere

#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace quillmere {

// The editor's three stroke sizes; stored as their case names.
enum class StrokeSize { small, medium, large };

namespace StrokeSizes {

const std::vector<StrokeSize>& allCases();
std::string_view rawValue(StrokeSize size);
std::optional<StrokeSize> fromRawValue(std::string_view raw);
// Stroke width in points of a new or restyled mark: 2, 4, 8.
double strokePoints(StrokeSize size);
// Text size in points when no usable saved one exists: 14, 18, 26.
int defaultTextPoints(StrokeSize size);

} // namespace StrokeSizes

} // namespace quillmere

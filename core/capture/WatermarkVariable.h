#pragma once

#include "core/capture/WatermarkContext.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The placeholders of a watermark text, in the order of the editor's menu
// and the order in which a line is resolved.
enum class WatermarkVariable { date, time, user, app, size };

inline constexpr std::array<WatermarkVariable, 5> allWatermarkVariables = {
    WatermarkVariable::date, WatermarkVariable::time, WatermarkVariable::user, WatermarkVariable::app,
    WatermarkVariable::size};

std::string_view rawValue(WatermarkVariable variable);
std::optional<WatermarkVariable> watermarkVariable(std::string_view rawValue);

// "{date}", "{time}", …
std::string token(WatermarkVariable variable);

// The placeholder's text for a capture; none when the context has no usable
// value (a missing or blank name, no pixel size, a side below one pixel).
std::optional<std::string> value(WatermarkVariable variable, const WatermarkContext& in);

} // namespace quillmere

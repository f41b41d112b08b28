#pragma once

#include "core/capture/Watermark.h"
#include "core/capture/WatermarkContext.h"
#include "core/capture/WatermarkVariable.h"

#include <string>
#include <string_view>

// The text of a watermark with its placeholders filled in. A placeholder
// without a value takes its part of the line with it, together with the
// separator that joined it ("·", "|", "/", a spaced dash, a wide gap), and a
// line left empty vanishes.
namespace quillmere::WatermarkText {

// The text to draw; may be empty.
std::string resolve(std::string_view text, const WatermarkContext& in);

// The same for the watermark's own text.
std::string resolvedText(const Watermark& watermark, const WatermarkContext& in);

// The text with the placeholder's token added at its end, after " · "
// unless the last line is empty or ends with "@" or "©".
std::string appending(WatermarkVariable variable, std::string_view to);

} // namespace quillmere::WatermarkText

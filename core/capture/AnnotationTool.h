#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace quillmere {

// The editor's fourteen tools, in toolbar order.
enum class AnnotationTool {
    select, arrow, rectangle, ellipse, line, pen, highlighter, text, retext, counter, pixelate, blur, spotlight, crop
};

namespace AnnotationTools {

const std::vector<AnnotationTool>& allCases();
// The case name, which is also the stored value and the identifier.
std::string_view rawValue(AnnotationTool tool);
// Exact spelling only: "crop" is a tool, "Crop" is none.
std::optional<AnnotationTool> fromRawValue(std::string_view raw);
// The English help text, the key its translations are looked up by.
std::string_view title(AnnotationTool tool);
// The system symbol on the tool's button.
std::string_view symbol(AnnotationTool tool);

} // namespace AnnotationTools

} // namespace quillmere

#include "core/capture/AnnotationTool.h"

#include <array>

namespace quillmere::AnnotationTools {

namespace {

struct Row {
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
};

constexpr std::array<Row, 14> kRows = {{
    {"select", "Select and move (V)", "cursorarrow"},
    {"arrow", "Arrow", "arrow.up.right"},
    {"rectangle", "Rectangle", "rectangle"},
    {"ellipse", "Ellipse", "circle"},
    {"line", "Line", "line.diagonal"},
    {"pen", "Pen", "scribble"},
    {"highlighter", "Highlighter", "highlighter"},
    {"text", "Text", "textformat"},
    {"retext", "Edit text in the picture (E)", "character.cursor.ibeam"},
    {"counter", "Number", "1.circle"},
    {"pixelate", "Pixelate", "mosaic"},
    {"blur", "Blur (B)", "drop.halffull"},
    {"spotlight", "Spotlight (S)", "flashlight.on.fill"},
    {"crop", "Crop (C)", "crop"},
}};

const Row& row(AnnotationTool tool)
{
    return kRows[static_cast<std::size_t>(tool)];
}

} // namespace

const std::vector<AnnotationTool>& allCases()
{
    static const std::vector<AnnotationTool> all = [] {
        std::vector<AnnotationTool> list;
        for (std::size_t i = 0; i < kRows.size(); ++i)
            list.push_back(static_cast<AnnotationTool>(i));
        return list;
    }();
    return all;
}

std::string_view rawValue(AnnotationTool tool) { return row(tool).raw; }
std::string_view title(AnnotationTool tool) { return row(tool).title; }
std::string_view symbol(AnnotationTool tool) { return row(tool).symbol; }

std::optional<AnnotationTool> fromRawValue(std::string_view raw)
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (kRows[i].raw == raw)
            return static_cast<AnnotationTool>(i);
    }
    return std::nullopt;
}

} // namespace quillmere::AnnotationTools

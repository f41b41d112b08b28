#include "mcp/Tool.h"

#include "core/history/ClipKind.h"

namespace quillmere::mcp {

namespace {

struct ToolInfo {
    Tool tool;
    std::string_view name;
    std::string_view description;
};

constexpr std::array<ToolInfo, 7> kTools{{
    {Tool::search, "search_clipboard", "Search clipboard text, URLs, file paths and OCR by all query words."},
    {Tool::item, "get_clipboard_item", "Get one clipboard entry by ID, including recognized text."},
    {Tool::recent, "list_recent", "List clipboard entries by most recent use."},
    {Tool::screenshots, "search_screenshots", "Find Quillmere screenshots by recognized text."},
    {Tool::screenshot, "get_screenshot", "Get screenshot metadata, OCR and a JPEG preview up to 1024 pixels."},
    {Tool::pinned, "list_pinned", "List pinned clipboard entries."},
    {Tool::snippets, "list_snippets", "List snippet abbreviations and unexpanded templates."},
}};

const ToolInfo& info(Tool tool)
{
    return kTools[static_cast<std::size_t>(tool)];
}

std::string localized(const Localize& localize, std::string_view text)
{
    return localize ? localize(text) : std::string(text);
}

} // namespace

std::string_view rawValue(Tool tool)
{
    return info(tool).name;
}

std::optional<Tool> toolFromRawValue(std::string_view name)
{
    for (const auto& entry : kTools) {
        if (entry.name == name)
            return entry.tool;
    }
    return std::nullopt;
}

bool isSingle(Tool tool)
{
    return tool == Tool::item || tool == Tool::screenshot;
}

nlohmann::ordered_json properties(Tool tool, const Localize& localize)
{
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    if (isSingle(tool)) {
        props["id"] = {{"type", "integer"}, {"minimum", 1}};
        return props;
    }
    props["limit"] = {{"type", "integer"}, {"minimum", 1}, {"maximum", 50}, {"default", 10}};
    if (tool == Tool::search || tool == Tool::screenshots) {
        props["query"] = {{"type", "string"}, {"maxLength", 256}};
        const auto timeDescription = localized(localize, "Inclusive creation time, ISO 8601 with time zone");
        props["from"] = {{"type", "string"}, {"description", timeDescription}};
        props["to"] = {{"type", "string"}, {"description", timeDescription}};
    }
    if (tool == Tool::search) {
        auto kinds = nlohmann::ordered_json::array();
        for (const auto kind : allClipKinds)
            kinds.push_back(std::string(rawValue(kind)));
        props["type"] = {{"type", "string"}, {"enum", kinds}};
    }
    return props;
}

nlohmann::ordered_json schema(Tool tool, const Localize& localize)
{
    nlohmann::ordered_json inputSchema = {
        {"type", "object"},
        {"properties", properties(tool, localize)},
        {"required", isSingle(tool) ? nlohmann::ordered_json::array({"id"}) : nlohmann::ordered_json::array()},
        {"additionalProperties", false},
    };
    return {
        {"name", std::string(rawValue(tool))},
        {"description", localized(localize, info(tool).description)},
        {"inputSchema", std::move(inputSchema)},
        {"annotations", {{"readOnlyHint", true}, {"openWorldHint", false}}},
    };
}

} // namespace quillmere::mcp

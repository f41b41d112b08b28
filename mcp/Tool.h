#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::mcp {

// Translates an English message into the interface language.
using Localize = std::function<std::string(std::string_view)>;

// The seven read-only tools, in the order clients see them.
enum class Tool { search, item, recent, screenshots, screenshot, pinned, snippets };

inline constexpr std::array<Tool, 7> allTools{
    Tool::search, Tool::item, Tool::recent, Tool::screenshots, Tool::screenshot, Tool::pinned, Tool::snippets};

std::string_view rawValue(Tool tool);
std::optional<Tool> toolFromRawValue(std::string_view name);

// The tools that fetch one entry by id.
bool isSingle(Tool tool);

// Argument name → JSON Schema; also the set of names a call may use.
nlohmann::ordered_json properties(Tool tool, const Localize& localize = {});

// One entry of the tool list.
nlohmann::ordered_json schema(Tool tool, const Localize& localize);

} // namespace quillmere::mcp

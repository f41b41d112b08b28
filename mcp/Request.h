#pragma once

#include "mcp/Tool.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::mcp {

// One tool call whose arguments passed every check.
struct Request {
    Tool tool = Tool::recent;
    int limit = 10;
    std::optional<std::int64_t> id;
    std::optional<std::string> kind;
    std::vector<std::string> words;
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();

    // Throws MCPError::Case::invalid on the first broken rule.
    static Request make(Tool tool, const nlohmann::json& arguments);
};

} // namespace quillmere::mcp

#include "mcp/McpError.h"

namespace quillmere::mcp {

const char* MCPError::what() const noexcept
{
    switch (kind_) {
    case Case::invalid: return "invalid arguments";
    case Case::unavailable: return "history unavailable";
    case Case::missing: return "item unavailable";
    }
    return "MCP error";
}

} // namespace quillmere::mcp

#pragma once

#include <string>

namespace quillmere {

// The texts that register the bundle's MCP server with AI clients, for the
// server program's path.
struct McpTexts {
    explicit McpTexts(std::string command);

    // The server program's path.
    std::string command;
    // The path as a JSON string literal, slashes as they are.
    std::string quoted;

    // "Claude Desktop / Cursor": the JSON configuration.
    std::string desktopJson() const;
    // "Claude Code": the shell command that adds the server.
    std::string claudeCommand() const;
    // "Codex": the TOML table.
    std::string codexToml() const;
};

} // namespace quillmere

#include "app/settings/McpTexts.h"

#include "core/support/JsonWriter.h"

namespace quillmere {

McpTexts::McpTexts(std::string path)
    : command(std::move(path))
    , quoted(json::write(nlohmann::json(command)))
{
}

std::string McpTexts::desktopJson() const
{
    return "{\n"
           "  \"mcpServers\": {\n"
           "    \"quillmere\": {\n"
           "      \"command\": " + quoted + ",\n"
           "      \"args\": []\n"
           "    }\n"
           "  }\n"
           "}";
}

std::string McpTexts::claudeCommand() const
{
    // Single quotes keep every other character literal in a POSIX shell.
    std::string escaped;
    for (const char c : command) {
        if (c == '\'')
            escaped += "'\\''";
        else
            escaped += c;
    }
    return "claude mcp add quillmere -- '" + escaped + "'";
}

std::string McpTexts::codexToml() const
{
    return "[mcp_servers.quillmere]\ncommand = " + quoted + "\nargs = []";
}

} // namespace quillmere

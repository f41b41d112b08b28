#pragma once

#include "core/history/Snippet.h"
#include "mcp/AccessSettings.h"
#include "mcp/HistoryRows.h"
#include "mcp/Request.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::mcp {

// Runs one checked tool call against the app's history and snippets.
// Made afresh for every call; reads only.
class Access {
public:
    // `source` only changes how rows are found, never which: searches are
    // narrowed by the history's search table unless told to walk every row.
    explicit Access(const AccessSettings& settings, RowSource source = RowSource::searchTable);

    // The MCP content array: a text item with the JSON result, and for a
    // screenshot an image item with its JPEG preview.
    nlohmann::ordered_json call(const Request& request, const std::filesystem::path& folder,
        const std::string& appID) const;

    // Whether a text may be shown to an AI client at all.
    static bool safe(std::string_view text, const std::optional<std::string>& app);

    // A JPEG preview of a picture payload, at most 1024 pixels a side; throws
    // MCPError::Case::missing for every refusal.
    static std::vector<std::uint8_t> thumbnail(const std::filesystem::path& folder, std::string_view name,
        std::span<const std::uint8_t> hash);

    const std::set<std::string>& skippedApps() const { return skippedApps_; }

private:
    struct Rows {
        nlohmann::ordered_json objects = nlohmann::ordered_json::array();
        std::optional<std::vector<std::uint8_t>> preview;
    };

    Rows readHistory(const Request& request, const std::filesystem::path& folder, const std::string& appID) const;
    nlohmann::ordered_json listSnippets(const Request& request) const;

    RowSource source_;
    std::set<std::string> skippedApps_;
    std::vector<Snippet> snippets_;
};

} // namespace quillmere::mcp

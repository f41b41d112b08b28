#pragma once

#include "mcp/AccessSettings.h"
#include "mcp/Tool.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::mcp {

// The JSON-RPC session: one line in, at most one line out.
class Server {
public:
    enum class State { initial, negotiated, ready };

    Server(std::filesystem::path folder, std::string appID, PreferencesReader preferences, Localize localize);

    // The reply line (without its line feed), or nothing for a notification.
    std::optional<std::string> respond(std::string_view line);

    State state() const { return state_; }

private:
    class Reply;

    std::string initialize(const Reply& reply, const nlohmann::json& params);
    std::string listTools(const Reply& reply) const;
    std::string callTool(const Reply& reply, const nlohmann::json& params) const;

    std::filesystem::path folder_;
    std::string appID_;
    PreferencesReader preferences_;
    Localize localize_;
    State state_ = State::initial;
};

} // namespace quillmere::mcp

#include "mcp/Server.h"

#include "core/support/JsonWriter.h"
#include "mcp/Access.h"
#include "mcp/McpError.h"
#include "mcp/Request.h"

#include <array>
#include <cmath>
#include <limits>

namespace quillmere::mcp {

namespace {

constexpr std::array<std::string_view, 4> kProtocolVersions{"2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05"};
constexpr const char* kAccessOff = "AI access is off. Enable it in Quillmere \u203a Settings \u203a Clipboard \u203a MCP.";

constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kNotInitialized = -32002;

bool isAcceptableId(const nlohmann::json& id)
{
    if (id.is_string() || id.is_number_integer())
        return !id.is_number_unsigned() || id.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (id.is_number_float()) {
        const double d = id.get<double>();
        return std::isfinite(d) && d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
    }
    return false;
}

} // namespace

// Builds reply lines for one message, echoing its id.
class Server::Reply {
public:
    Reply(const Localize& localize, nlohmann::json id) : localize_(localize), id_(std::move(id)) {}

    std::string result(nlohmann::ordered_json value) const
    {
        nlohmann::ordered_json message;
        message["result"] = std::move(value);
        return encode(std::move(message));
    }

    std::string error(int code, std::string_view message) const
    {
        nlohmann::ordered_json reply;
        reply["error"] = {{"code", code}, {"message", localize_(message)}};
        return encode(std::move(reply));
    }

    std::string toolError(std::string_view message) const
    {
        return result({{"isError", true},
            {"content", nlohmann::ordered_json::array({{{"type", "text"}, {"text", localize_(message)}}})}});
    }

private:
    std::string encode(nlohmann::ordered_json message) const
    {
        message["id"] = id_;
        message["jsonrpc"] = "2.0";
        try {
            auto text = json::write(message);
            if (!text.empty())
                return text;
        } catch (const std::exception&) {
        }
        // A reply is never an empty line.
        return R"({"error":{"code":)" + std::to_string(kInternalError) + R"(,"message":)"
            + json::write(nlohmann::json(localize_("Internal error"))) + R"(},"id":)" + json::write(id_)
            + R"(,"jsonrpc":"2.0"})";
    }

    const Localize& localize_;
    nlohmann::json id_;
};

Server::Server(std::filesystem::path folder, std::string appID, PreferencesReader preferences, Localize localize)
    : folder_(std::move(folder))
    , appID_(std::move(appID))
    , preferences_(std::move(preferences))
    , localize_(localize ? std::move(localize) : [](std::string_view text) { return std::string(text); })
{
}

std::optional<std::string> Server::respond(std::string_view line)
{
    const auto message = nlohmann::json::parse(line, nullptr, false);
    if (message.is_discarded() || !message.is_object())
        return Reply(localize_, nullptr).error(kParseError, "Parse error");

    const auto idMember = message.find("id");
    const bool hasId = idMember != message.end();
    const Reply reply(localize_, hasId ? *idMember : nlohmann::json(nullptr));
    if (message.empty())
        return reply.error(kInvalidRequest, "Invalid request");

    const auto version = message.find("jsonrpc");
    if (version == message.end() || !version->is_string() || *version != "2.0")
        return reply.error(kInvalidRequest, "Invalid request");
    const auto methodMember = message.find("method");
    if (methodMember == message.end() || !methodMember->is_string())
        return reply.error(kInvalidRequest, "Invalid request");
    const auto& method = methodMember->get_ref<const std::string&>();

    if (!hasId) {
        if (method == "notifications/initialized" && state_ == State::negotiated)
            state_ = State::ready;
        return std::nullopt;
    }
    if (!isAcceptableId(*idMember))
        return reply.error(kInvalidRequest, "Invalid request");

    static const nlohmann::json kEmptyObject = nlohmann::json::object();
    const auto paramsMember = message.find("params");
    if (paramsMember != message.end() && !paramsMember->is_object())
        return reply.error(kInvalidRequest, "Invalid request");
    const auto& params = paramsMember != message.end() ? *paramsMember : kEmptyObject;

    if (method == "ping")
        return reply.result(nlohmann::ordered_json::object());
    if (method == "initialize" && state_ == State::initial)
        return initialize(reply, params);
    if (state_ != State::ready)
        return reply.error(kNotInitialized, "Initialize the MCP session first.");
    if (method == "tools/list")
        return listTools(reply);
    if (method == "tools/call")
        return callTool(reply, params);
    return reply.error(kMethodNotFound, "Method not found");
}

std::string Server::initialize(const Reply& reply, const nlohmann::json& params)
{
    const auto requested = params.find("protocolVersion");
    if (requested == params.end() || !requested->is_string())
        return reply.error(kInvalidParams, "Invalid parameters");
    state_ = State::negotiated;
    std::string version(kProtocolVersions.front());
    for (const auto accepted : kProtocolVersions) {
        if (*requested == accepted)
            version = accepted;
    }
    return reply.result({
        {"protocolVersion", version},
        {"capabilities", {{"tools", {{"listChanged", false}}}}},
        {"serverInfo", {{"name", "quillmere-mcp"}, {"version", "1.0.0"}}},
    });
}

std::string Server::listTools(const Reply& reply) const
{
    auto tools = nlohmann::ordered_json::array();
    for (const auto tool : allTools)
        tools.push_back(schema(tool, localize_));
    return reply.result({{"tools", std::move(tools)}});
}

std::string Server::callTool(const Reply& reply, const nlohmann::json& params) const
{
    const auto nameMember = params.find("name");
    const std::string name = nameMember != params.end() && nameMember->is_string() ? nameMember->get<std::string>() : "";
    const auto settings = preferences_(name == rawValue(Tool::snippets));
    if (!settings.enabled)
        return reply.toolError(kAccessOff);

    const auto tool = toolFromRawValue(name);
    if (!tool)
        return reply.error(kInvalidParams, "Invalid parameters");
    static const nlohmann::json kEmptyObject = nlohmann::json::object();
    const auto argumentsMember = params.find("arguments");
    if (argumentsMember != params.end() && !argumentsMember->is_object())
        return reply.error(kInvalidParams, "Invalid parameters");
    const auto& arguments = argumentsMember != params.end() ? *argumentsMember : kEmptyObject;

    nlohmann::ordered_json content;
    try {
        const auto request = Request::make(*tool, arguments);
        content = Access(settings).call(request, folder_, appID_);
    } catch (const MCPError& error) {
        if (error.kind() == MCPError::Case::invalid)
            return reply.error(kInvalidParams, "Invalid parameters");
        if (error.kind() == MCPError::Case::missing)
            return reply.toolError("Item unavailable.");
        return reply.toolError("Could not read Quillmere history.");
    } catch (const std::exception&) {
        return reply.toolError("Could not read Quillmere history.");
    }

    // Access may have been switched off while the call ran: send nothing read.
    if (!preferences_(false).enabled)
        return reply.toolError(kAccessOff);
    return reply.result({{"content", std::move(content)}});
}

} // namespace quillmere::mcp

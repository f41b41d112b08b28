#include "mcp/Server.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillmere::mcp {
namespace {

using nlohmann::json;

class McpSession : public ::testing::Test {
protected:
    testing::TempDir folder;
    bool enabled = true;
    int preferenceReads = 0;
    std::function<void()> onRead;

    Server server{folder.path(), "app.quillmere.Quillmere",
        [this](bool) {
            ++preferenceReads;
            if (onRead)
                onRead();
            AccessSettings settings;
            settings.enabled = enabled;
            return settings;
        },
        {}};

    json send(const std::string& line)
    {
        const auto reply = server.respond(line);
        EXPECT_TRUE(reply.has_value()) << line;
        EXPECT_EQ(reply->find('\n'), std::string::npos);
        return reply ? json::parse(*reply) : json();
    }

    void makeReady()
    {
        send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})");
        EXPECT_FALSE(server.respond(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"));
        ASSERT_EQ(server.state(), Server::State::ready);
    }
};

TEST_F(McpSession, RejectsMalformedMessagesWithTheirIds)
{
    struct Case {
        const char* line;
        int code;
        json id;
    };
    const Case cases[] = {
        {"not json", -32700, nullptr},
        {"", -32700, nullptr},
        {"[]", -32700, nullptr},
        {R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])", -32700, nullptr},
        {R"("text")", -32700, nullptr},
        {"42", -32700, nullptr},
        {"{}", -32600, nullptr},
        {R"({"jsonrpc":"1.0","method":"ping"})", -32600, nullptr},
        {R"({"jsonrpc":"2.0","id":7})", -32600, 7},
        {R"({"jsonrpc":"2.0","id":"a","method":5})", -32600, "a"},
        {R"({"jsonrpc":2,"id":3,"method":"ping"})", -32600, 3},
        {R"({"jsonrpc":"2.0","id":true,"method":"ping"})", -32600, true},
        {R"({"jsonrpc":"2.0","id":1.5,"method":"ping"})", -32600, 1.5},
        {R"({"jsonrpc":"2.0","id":null,"method":"ping"})", -32600, nullptr},
        {R"({"jsonrpc":"2.0","id":{"x":1},"method":"ping"})", -32600, json{{"x", 1}}},
        {R"({"jsonrpc":"2.0","id":[1],"method":"ping"})", -32600, json::array({1})},
        {R"({"jsonrpc":"2.0","id":9223372036854775808,"method":"ping"})", -32600, 9223372036854775808ull},
        {R"({"jsonrpc":"2.0","id":4,"method":"ping","params":[]})", -32600, 4},
        {R"({"jsonrpc":"2.0","id":5,"method":"tools/list"})", -32002, 5},
        {R"({"jsonrpc":"2.0","id":6,"method":"initialize","params":{"protocolVersion":1}})", -32602, 6},
    };
    for (const auto& c : cases) {
        const auto reply = send(c.line);
        EXPECT_EQ(reply["error"]["code"], c.code) << c.line;
        EXPECT_EQ(reply["id"], c.id) << c.line;
        EXPECT_EQ(reply["jsonrpc"], "2.0") << c.line;
    }
    EXPECT_EQ(server.state(), Server::State::initial);
}

TEST_F(McpSession, NotificationsGetNoReply)
{
    for (const char* line : {R"({"jsonrpc":"2.0","method":"ping"})", R"({"jsonrpc":"2.0","method":"no/such"})",
             R"({"jsonrpc":"2.0","method":"notifications/initialized","params":7})"})
        EXPECT_FALSE(server.respond(line)) << line;
    // Initialized before initialize changes nothing.
    EXPECT_EQ(server.state(), Server::State::initial);
}

TEST_F(McpSession, WalksThroughTheSessionStates)
{
    EXPECT_EQ(send(R"({"jsonrpc":"2.0","id":"p","method":"ping"})")["result"], json::object());

    const auto init = send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05","capabilities":{}}})");
    EXPECT_EQ(init["result"]["protocolVersion"], "2024-11-05");
    EXPECT_EQ(init["result"]["capabilities"], (json{{"tools", {{"listChanged", false}}}}));
    EXPECT_EQ(init["result"]["serverInfo"], (json{{"name", "quillmere-mcp"}, {"version", "1.0.0"}}));
    EXPECT_EQ(init["result"].size(), 3u);
    EXPECT_EQ(server.state(), Server::State::negotiated);

    EXPECT_EQ(send(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})")["error"]["code"], -32002);
    EXPECT_EQ(send(R"({"jsonrpc":"2.0","id":3,"method":"initialize","params":{"protocolVersion":"x"}})")["error"]["code"], -32002);
    EXPECT_FALSE(server.respond(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"));
    EXPECT_EQ(server.state(), Server::State::ready);

    EXPECT_EQ(send(R"({"jsonrpc":"2.0","id":4,"method":"initialize","params":{"protocolVersion":"x"}})")["error"]["code"], -32601);
    EXPECT_EQ(send(R"({"jsonrpc":"2.0","id":5,"method":"resources/list"})")["error"]["code"], -32601);
    EXPECT_EQ(send(R"({"jsonrpc":"2.0","id":6,"method":"ping"})")["result"], json::object());
}

TEST_F(McpSession, AnswersUnknownVersionsWithTheNewest)
{
    const auto init = send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"1999-01-01"}})");
    EXPECT_EQ(init["result"]["protocolVersion"], "2025-11-25");
}

TEST_F(McpSession, ListsTheSevenToolsWithTheirSchemas)
{
    makeReady();
    const auto tools = send(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})")["result"]["tools"];
    ASSERT_EQ(tools.size(), 7u);
    std::vector<std::string> names;
    for (const auto& tool : tools) {
        names.push_back(tool["name"]);
        EXPECT_EQ(tool.size(), 4u);
        EXPECT_EQ(tool["annotations"], (json{{"readOnlyHint", true}, {"openWorldHint", false}}));
        EXPECT_EQ(tool["inputSchema"]["additionalProperties"], false);
        EXPECT_EQ(tool["inputSchema"]["properties"].contains("query"),
            tool["name"] == "search_clipboard" || tool["name"] == "search_screenshots");
        EXPECT_EQ(tool["inputSchema"]["properties"].contains("type"), tool["name"] == "search_clipboard");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"search_clipboard", "get_clipboard_item", "list_recent",
                         "search_screenshots", "get_screenshot", "list_pinned", "list_snippets"}));
    EXPECT_EQ(tools[4]["inputSchema"]["required"], json::array({"id"}));
    EXPECT_EQ(tools[2]["inputSchema"]["required"], json::array());
    EXPECT_EQ(tools[0]["inputSchema"]["properties"]["type"]["enum"], (json{"text", "link", "image", "files"}));
    EXPECT_EQ(tools[0]["inputSchema"]["properties"]["limit"],
        (json{{"type", "integer"}, {"minimum", 1}, {"maximum", 50}, {"default", 10}}));
}

TEST_F(McpSession, ChecksAccessBeforeAnythingElse)
{
    makeReady();
    enabled = false;
    for (const char* params : {R"({"name":"no_such_tool"})", R"({"name":"list_recent","arguments":5})", R"({})"}) {
        const auto reply = send(std::string(R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":)") + params + "}");
        EXPECT_EQ(reply["result"]["isError"], true) << params;
        EXPECT_EQ(reply["result"]["content"][0]["text"],
            "AI access is off. Enable it in Quillmere \u203a Settings \u203a Clipboard \u203a MCP.");
    }
}

TEST_F(McpSession, ReportsArgumentAndToolErrors)
{
    makeReady();
    const std::pair<const char*, int> cases[] = {
        {R"({"name":"no_such_tool"})", -32602},
        {R"({"name":"list_recent","arguments":[]})", -32602},
        {R"({"name":"list_recent","arguments":{"query":"x"}})", -32602},
        {R"({"name":"get_clipboard_item","arguments":{}})", -32602},
    };
    for (const auto& [params, code] : cases) {
        const auto reply = send(std::string(R"({"jsonrpc":"2.0","id":"c","method":"tools/call","params":)") + params + "}");
        EXPECT_EQ(reply["error"]["code"], code) << params;
        EXPECT_EQ(reply["error"]["message"], "Invalid parameters") << params;
    }
    // No database in the data folder: the history cannot be read.
    const auto reply = send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_recent"}})");
    EXPECT_EQ(reply["result"]["isError"], true);
    EXPECT_EQ(reply["result"]["content"][0]["text"], "Could not read Quillmere history.");
}

TEST_F(McpSession, SendsNothingWhenAccessIsSwitchedOffDuringACall)
{
    makeReady();
    onRead = [this] {
        if (preferenceReads == 1)
            return;
        enabled = false; // the second read of the call sees access off
    };
    const auto reply = send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_snippets"}})");
    EXPECT_EQ(reply["result"]["isError"], true);
    EXPECT_EQ(preferenceReads, 2);
    EXPECT_EQ(reply.dump().find("abbreviation"), std::string::npos);
}

TEST_F(McpSession, LocalizesMessagesAndNeverWritesAnEmptyLine)
{
    Server german(folder.path(), "app.quillmere.Quillmere", [](bool) { return AccessSettings{}; },
        [](std::string_view text) { return text == "Parse error" ? std::string("Analysefehler") : std::string(text); });
    const auto reply = german.respond("\xff");
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(*reply)["error"]["message"], "Analysefehler");
    // A slash in a message leaves unescaped.
    Server slashes(folder.path(), "x", [](bool) { return AccessSettings{}; },
        [](std::string_view) { return std::string("a/b"); });
    EXPECT_NE(slashes.respond("?")->find("a/b"), std::string::npos);
}

} // namespace
} // namespace quillmere::mcp

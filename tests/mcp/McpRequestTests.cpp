#include "mcp/McpError.h"
#include "mcp/Request.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillmere::mcp {
namespace {

using nlohmann::json;

bool rejects(Tool tool, const json& arguments)
{
    try {
        Request::make(tool, arguments);
        return false;
    } catch (const MCPError& error) {
        return error.kind() == MCPError::Case::invalid;
    }
}

TEST(McpRequest, Defaults)
{
    const auto recent = Request::make(Tool::recent, json::object());
    EXPECT_EQ(recent.limit, 10);
    EXPECT_FALSE(recent.id);
    EXPECT_FALSE(recent.kind);
    EXPECT_TRUE(recent.words.empty());
    EXPECT_TRUE(std::isinf(recent.from) && recent.from < 0);
    EXPECT_TRUE(std::isinf(recent.to) && recent.to > 0);

    const auto item = Request::make(Tool::item, json{{"id", 42}});
    EXPECT_EQ(item.id, 42);
    EXPECT_EQ(item.limit, 1);
}

TEST(McpRequest, RejectsBrokenArguments)
{
    const std::string longQuery(257, 'a');
    const std::pair<Tool, json> cases[] = {
        {Tool::recent, {{"limit", 0}}},
        {Tool::recent, {{"limit", 51}}},
        {Tool::recent, {{"limit", -1}}},
        {Tool::recent, {{"limit", 2.5}}},
        {Tool::recent, {{"limit", true}}},
        {Tool::recent, {{"limit", "5"}}},
        {Tool::recent, {{"limit", nullptr}}},
        {Tool::item, json::object()},
        {Tool::item, {{"id", 0}}},
        {Tool::item, {{"id", 9223372036854775808ull}}},
        {Tool::item, {{"id", 1}, {"limit", 1}}},
        {Tool::recent, {{"query", "x"}}},
        {Tool::screenshots, {{"type", "image"}}},
        {Tool::search, {{"type", "Image"}}},
        {Tool::search, {{"type", 1}}},
        {Tool::search, {{"query", longQuery}}},
        {Tool::search, {{"query", 5}}},
        {Tool::search, {{"from", "2026-12-24"}}},
        {Tool::search, {{"from", "2026-12-24T10:31Z"}}},
        {Tool::search, {{"from", "2026-12-24T10:31:25"}}},
        {Tool::search, {{"from", "2026-12-24T10:31:25.000000000000000000000000Z"}}},
        {Tool::search, {{"from", 5}}},
        {Tool::search, {{"from", "2026-12-24T10:31:26Z"}, {"to", "2026-12-24T10:31:25Z"}}},
    };
    for (const auto& [tool, arguments] : cases)
        EXPECT_TRUE(rejects(tool, arguments)) << rawValue(tool) << " " << arguments.dump();
}

TEST(McpRequest, AcceptsEdgesOfTheRules)
{
    EXPECT_EQ(Request::make(Tool::recent, {{"limit", 50}}).limit, 50);
    EXPECT_EQ(Request::make(Tool::recent, {{"limit", 3.0}}).limit, 3);

    // 256 scalars pass even when they make fewer characters.
    std::string flags;
    for (int i = 0; i < 128; ++i)
        flags += "\U0001F1E9\U0001F1EA";
    EXPECT_FALSE(rejects(Tool::search, {{"query", flags}}));
    EXPECT_TRUE(rejects(Tool::search, {{"query", flags + "a"}}));

    const auto search = Request::make(Tool::search,
        {{"query", "  Caf\u00c9  NOTES "}, {"type", "image"}, {"from", "2026-12-24T10:31:25Z"},
            {"to", "2026-12-24T12:31:25.5+02:00"}});
    EXPECT_EQ(search.words, (std::vector<std::string>{"cafe", "notes"}));
    EXPECT_EQ(search.kind, "image");
    EXPECT_EQ(search.from, 1798108285.0);
    EXPECT_EQ(search.to, 1798108285.5);

    const auto instant = Request::make(Tool::screenshots, {{"from", "2026-12-24T10:31:25Z"}, {"to", "2026-12-24T10:31:25Z"}});
    EXPECT_EQ(instant.from, instant.to);
}

} // namespace
} // namespace quillmere::mcp

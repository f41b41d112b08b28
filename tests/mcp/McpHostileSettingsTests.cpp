// The server reads the app's domain on every call: a hostile domain must turn
// AI access off, never stop or stall the server.
#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/HostilePropertyLists.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>

namespace quillmere::mcp {
namespace {

namespace fs = std::filesystem;

const fs::path kServer = fs::path(QUILLMERE_BUNDLE_DIR) / "Contents/MacOS/quillmere-mcp";
constexpr const char* kAccessOff = "AI access is off. Enable it in Quillmere \u203a Settings \u203a Clipboard \u203a MCP.";

struct Reply {
    int status = -1;
    std::string out;
};

// One tool call; a stalled server is stopped after ten seconds (status 124).
Reply callTool()
{
    testing::TempDir scratch;
    std::ofstream(scratch.path() / "in")
        << R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})" "\n"
           R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n"
           R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_recent"}})" "\n";
    const std::string command = "timeout 10 '" + kServer.string() + "' < '" + (scratch.path() / "in").string() + "' > '"
        + (scratch.path() / "out").string() + "' 2>/dev/null";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testing::readFile(scratch.path() / "out")};
}

// The text of the tool call's answer, the second line.
std::string toolText(const std::string& out)
{
    const auto first = out.find('\n');
    const auto second = out.find('\n', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return "no answer: " + out;
    const auto reply = nlohmann::json::parse(out.substr(first + 1, second - first - 1));
    return reply.at("result").at("content").at(0).at("text").get<std::string>();
}

struct HostileDomain {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class McpHostileSettings : public ::testing::TestWithParam<HostileDomain> {
protected:
    void SetUp() override
    {
        fs::create_directories(UserDefaults::defaultFolder());
        fs::remove_all(domainFile);
    }
    void TearDown() override { fs::remove_all(domainFile); }

    const fs::path domainFile = UserDefaults::defaultFolder() / "app.quillmere.Quillmere.plist";
};

TEST_P(McpHostileSettings, AnswersThatAccessIsOff)
{
    GetParam().make(domainFile);
    const auto start = std::chrono::steady_clock::now();
    const auto reply = callTool();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(toolText(reply.out), kAccessOff);
}

const auto bytes = [](std::string content) { return [content](const fs::path& path) { writeBytes(path, content); }; };

INSTANTIATE_TEST_SUITE_P(Table, McpHostileSettings,
    ::testing::Values(HostileDomain{"Binary50000Deep", bytes(testing::deepBinaryPlist(50'000, "mcp.enabled"))},
        HostileDomain{"Xml50000Deep", bytes(testing::deepXmlPlist(50'000, "mcp.enabled"))},
        HostileDomain{"BinaryOnePastTheBound",
            bytes(testing::deepBinaryPlist(propertylist::maxNesting + 1, "mcp.enabled"))},
        HostileDomain{"NulKey", bytes(testing::nulKeyPlist())},
        HostileDomain{"ReferenceBomb", bytes(testing::referenceBombPlist())},
        HostileDomain{"Fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        HostileDomain{"DevZeroLink", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }}),
    [](const ::testing::TestParamInfo<HostileDomain>& info) { return std::string(info.param.name); });

TEST(McpHostileSettingsControl, ADomainNestedToTheBoundStillTurnsAccessOn)
{
    const auto domainFile = UserDefaults::defaultFolder() / "app.quillmere.Quillmere.plist";
    fs::create_directories(UserDefaults::defaultFolder());
    writeBytes(domainFile, testing::deepBinaryPlist(propertylist::maxNesting, "mcp.enabled"));
    const auto reply = callTool();
    fs::remove(domainFile);
    EXPECT_EQ(reply.status, 0);
    EXPECT_NE(toolText(reply.out), kAccessOff);
}

} // namespace
} // namespace quillmere::mcp

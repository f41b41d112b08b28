#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace quillmere::mcp {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program with the given standard input; captures both outputs.
Outcome runProgram(const fs::path& program, const std::string& input)
{
    testing::TempDir scratch;
    const auto in = scratch.path() / "in";
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = "'" + program.string() + "' < '" + in.string() + "' > '" + (scratch.path() / "out").string()
        + "' 2> '" + (scratch.path() / "err").string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testing::readFile(scratch.path() / "out"),
        testing::readFile(scratch.path() / "err")};
}

const fs::path kServer = fs::path(QUILLMERE_BUNDLE_DIR) / "Contents/MacOS/quillmere-mcp";

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        out.push_back(line);
    return out;
}

TEST(McpProgram, AnswersAHandshakeWithTwoLines)
{
    const auto result = runProgram(kServer,
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})" "\n"
        R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n"
        R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})" "\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const auto replies = lines(result.out);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(replies[0])["result"]["protocolVersion"], "2024-11-05");
    const auto tools = nlohmann::json::parse(replies[1])["result"]["tools"];
    ASSERT_EQ(tools.size(), 7u);
    EXPECT_EQ(tools.front()["name"], "search_clipboard");
    EXPECT_EQ(tools.back()["name"], "list_snippets");
}

TEST(McpProgram, EndsQuietlyAtTheEndOfInput)
{
    const auto result = runProgram(kServer, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

TEST(McpProgram, AnswersInTheChosenLanguage)
{
    UserDefaults defaults("app.quillmere.Quillmere");
    ASSERT_TRUE(defaults.setString("app.language", "de"));
    const auto result = runProgram(kServer, "garbage\n");
    defaults.remove("app.language");
    const auto reply = nlohmann::json::parse(lines(result.out).at(0));
    EXPECT_EQ(reply["error"]["code"], -32700);
    EXPECT_NE(reply["error"]["message"], "Parse error");
}

TEST(McpProgram, RefusesToStartOutsideItsBundle)
{
    testing::TempDir place;
    // A copy on its own, and a copy in a bundle of another name.
    const auto loose = place.path() / "quillmere-mcp";
    fs::copy_file(kServer, loose);
    const auto contents = place.path() / "Other.app/Contents";
    fs::create_directories(contents / "MacOS");
    auto info = testing::readFile(fs::path(QUILLMERE_BUNDLE_DIR) / "Contents/Info.plist");
    const auto at = info.find("<string>Quillmere</string>");
    ASSERT_NE(at, std::string::npos);
    info.replace(at, 27, "<string>Other</string>");
    std::ofstream(contents / "Info.plist") << info;
    fs::copy_file(kServer, contents / "MacOS/quillmere-mcp");

    for (const auto& program : {loose, contents / "MacOS/quillmere-mcp"}) {
        const auto result = runProgram(program, R"({"jsonrpc":"2.0","id":1,"method":"ping"})" "\n");
        EXPECT_EQ(result.status, 1) << program;
        EXPECT_EQ(result.out, "") << program;
        EXPECT_EQ(result.err, "") << program;
    }
}

TEST(McpProgram, LinksNoQtLibrary)
{
    testing::TempDir scratch;
    const auto listing = scratch.path() / "ldd";
    ASSERT_EQ(std::system(("ldd '" + kServer.string() + "' > '" + listing.string() + "'").c_str()), 0);
    const auto libraries = testing::readFile(listing);
    EXPECT_NE(libraries.find("libsqlite3"), std::string::npos);
    EXPECT_EQ(libraries.find("Qt"), std::string::npos) << libraries;
}

} // namespace
} // namespace quillmere::mcp

#include "core/history/ClipStore.h"
#include "core/support/Base64.h"
#include "core/support/Dates.h"
#include "core/support/ImageCodec.h"
#include "platform/foundation/Paths.h"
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

// Every start pays for binding the shared libraries it loads, so the
// server carries the large ones in itself.
TEST(McpProgram, LoadsNoQtAndNoLargeSharedLibrary)
{
    testing::TempDir scratch;
    const auto listing = scratch.path() / "ldd";
    ASSERT_EQ(std::system(("ldd '" + kServer.string() + "' > '" + listing.string() + "'").c_str()), 0);
    const auto libraries = testing::readFile(listing);
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* library : {"Qt", "libicu", "libcrypto", "libsqlite3", "libpng", "libturbojpeg", "libstdc++"})
        EXPECT_EQ(libraries.find(library), std::string::npos) << library << " in\n" << libraries;
}

// The linked-in libraries at work: a search that needs Unicode folding, the
// digest check and a JPEG preview of a PNG screenshot.
TEST(McpProgram, SearchesAndPreviewsWithTheLibrariesItCarries)
{
    const auto folder = paths::applicationSupport().value() / "Quillmere";
    ClipStore store(folder);
    const std::string text = "Caf\u00e9 au lait";
    store.add(ClipKind::text, text, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, text), std::nullopt,
        std::nullopt, dates::now());
    const auto png = image::encodePng(Bitmap(1600, 1200, {200, 30, 30, 255}));
    const auto picture = store.add(ClipKind::image, "", std::nullopt, png, ClipStore::hash(ClipKind::image, png),
        std::string("app.quillmere.Quillmere"), std::nullopt, dates::now()).id;
    store.setRecognizedText(picture, "screen words");
    UserDefaults defaults("app.quillmere.Quillmere");
    ASSERT_TRUE(defaults.setBool("mcp.enabled", true));

    const auto result = runProgram(kServer,
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})" "\n"
        R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n"
        R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"search_clipboard","arguments":{"query":"CAFE"}}})" "\n"
        R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"get_screenshot","arguments":{"id":)"
            + std::to_string(picture) + "}}}\n");
    defaults.remove("mcp.enabled");
    std::filesystem::remove_all(folder);

    EXPECT_EQ(result.err, "");
    const auto replies = lines(result.out);
    ASSERT_EQ(replies.size(), 3u) << result.out;
    const auto found = nlohmann::json::parse(
        nlohmann::json::parse(replies[1])["result"]["content"][0]["text"].get<std::string>());
    ASSERT_EQ(found.size(), 1u) << replies[1];
    EXPECT_EQ(found[0]["text"], text);

    const auto content = nlohmann::json::parse(replies[2])["result"]["content"];
    ASSERT_EQ(content.size(), 2u) << replies[2];
    const auto jpeg = base64::decode(content[1]["data"].get<std::string>());
    ASSERT_TRUE(jpeg);
    const auto preview = image::decodeJpeg(*jpeg, image::PixelBudget::picture());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width, 1024);
    EXPECT_EQ(preview->height, 768);
}

} // namespace
} // namespace quillmere::mcp

#include "app/settings/MCPSettings.h"
#include "app/settings/McpTexts.h"
#include "core/history/ClipRules.h"
#include "platform/desktop/Pasteboard.h"
#include "tests/app/settings/SettingsTabsFixture.h"

#include <QPushButton>
#include <QProcess>
#include <QToolButton>

namespace quillmere::testing {
namespace {

struct PathCase {
    const char* name;
    std::string command;
    std::string quoted;
    std::string claude;
};

// The copied texts for the four kinds of bundle path.
TEST(McpTexts, EachPathGivesItsGoldenTexts)
{
    const std::vector<PathCase> cases{
        {"plain", "/Applications/Quillmere.app/Contents/MacOS/quillmere-mcp",
            R"("/Applications/Quillmere.app/Contents/MacOS/quillmere-mcp")",
            "claude mcp add quillmere -- '/Applications/Quillmere.app/Contents/MacOS/quillmere-mcp'"},
        {"single quote", "/Users/o'neil/Quillmere.app/Contents/MacOS/quillmere-mcp",
            R"("/Users/o'neil/Quillmere.app/Contents/MacOS/quillmere-mcp")",
            R"(claude mcp add quillmere -- '/Users/o'\''neil/Quillmere.app/Contents/MacOS/quillmere-mcp')"},
        {"double quote and backslash", R"(/opt/a"b\c/quillmere-mcp)", R"("/opt/a\"b\\c/quillmere-mcp")",
            R"(claude mcp add quillmere -- '/opt/a"b\c/quillmere-mcp')"},
        {"letters beyond ASCII", "/home/zoë/Apps/Quillmère.app/Contents/MacOS/quillmere-mcp",
            R"("/home/zoë/Apps/Quillmère.app/Contents/MacOS/quillmere-mcp")",
            "claude mcp add quillmere -- '/home/zoë/Apps/Quillmère.app/Contents/MacOS/quillmere-mcp'"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        const McpTexts texts(c.command);
        EXPECT_EQ(texts.quoted, c.quoted);
        EXPECT_EQ(texts.desktopJson(), "{\n  \"mcpServers\": {\n    \"quillmere\": {\n      \"command\": " + c.quoted
                + ",\n      \"args\": []\n    }\n  }\n}");
        EXPECT_EQ(texts.claudeCommand(), c.claude);
        EXPECT_EQ(texts.codexToml(), "[mcp_servers.quillmere]\ncommand = " + c.quoted + "\nargs = []");
    }
}

using MCPSettingsTest = SettingsTabsFixture;

TEST_F(MCPSettingsTest, ACopyLeavesTheTextAndTheMarkerOnly)
{
    auto& pasteboard = desktop::Pasteboard::general();
    desktop::PasteboardItem earlier;
    earlier.setString(desktop::pasteboardType::string, "before");
    earlier.setString(desktop::pasteboardType::html, "<b>before</b>");
    pasteboard.clearContents();
    pasteboard.writeItems({earlier});

    MCPSettings section(context);
    section.disclosure()->click();
    ASSERT_EQ(section.copyButtons().size(), 3u);
    section.copyButtons()[2]->click();

    const auto items = pasteboard.items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].types(),
        (std::vector<std::string>{desktop::pasteboardType::string, std::string(ClipRules::selfCopyType)}));
    EXPECT_EQ(items[0].string(desktop::pasteboardType::string), section.texts().codexToml());
    EXPECT_EQ(items[0].data(std::string(ClipRules::selfCopyType)), QByteArray());

    section.promptButton()->click();
    const auto prompt = pasteboard.items().at(0).string(desktop::pasteboardType::string);
    EXPECT_EQ(prompt, "Please add Quillmere’s local MCP server to your configuration using the command "
            + section.texts().quoted + " with no arguments.");
    EXPECT_TRUE(section.texts().command.ends_with("/Contents/MacOS/quillmere-mcp"));
}

TEST_F(MCPSettingsTest, TheSwitchFlipsWhatAnotherProgramReads)
{
    MCPSettings section(context);
    EXPECT_FALSE(section.enabledSwitch()->isChecked());
    EXPECT_FALSE(stored("mcp.enabled"));
    section.enabledSwitch()->click();
    ASSERT_TRUE(stored("mcp.enabled"));
    EXPECT_EQ(stored("mcp.enabled")->get<bool>() ? *stored("mcp.enabled")->get<bool>() : false, true);
    section.enabledSwitch()->click();
    ASSERT_TRUE(stored("mcp.enabled")->get<bool>());
    EXPECT_FALSE(*stored("mcp.enabled")->get<bool>());
}

// The bundle's own server, started as an AI client starts it, reads the
// switch at each call.
TEST_F(MCPSettingsTest, TheBundlesServerAnswersOnlyWhileTheSwitchIsOn)
{
    UserDefaults appDomain("app.quillmere.Quillmere");
    SettingsContext served{prefs, *shell.localization, appDomain, *center, *packs, {}};
    MCPSettings section(served);
    const auto call = [] {
        QProcess server;
        server.start(QString::fromStdString(std::string(QUILLMERE_BUNDLE_DIR) + "/Contents/MacOS/quillmere-mcp"), {});
        EXPECT_TRUE(server.waitForStarted(5000));
        server.write(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})" "\n"
                     R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n"
                     R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_snippets"}})" "\n");
        server.closeWriteChannel();
        EXPECT_TRUE(server.waitForFinished(10000));
        const QList<QByteArray> replies = server.readAllStandardOutput().trimmed().split('\n');
        return replies.isEmpty() ? QByteArray() : replies.back();
    };
    const QByteArray refused = call();
    EXPECT_TRUE(refused.contains(R"("isError":true)")) << refused.toStdString();
    section.enabledSwitch()->click();
    const QByteArray allowed = call();
    EXPECT_FALSE(allowed.contains(R"("isError":true)")) << allowed.toStdString();
    EXPECT_TRUE(allowed.contains("abbreviation")) << allowed.toStdString();
    section.enabledSwitch()->click();
    EXPECT_TRUE(call().contains(R"("isError":true)"));
    appDomain.remove("mcp.enabled");
}

} // namespace
} // namespace quillmere::testing

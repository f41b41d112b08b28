#include "mcp/Access.h"
#include "mcp/McpError.h"

#include "core/history/ClipStore.h"
#include "core/support/Base64.h"
#include "core/support/Dates.h"
#include "core/support/ImageCodec.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

namespace quillmere::mcp {
namespace {

using nlohmann::json;

constexpr const char* kAppID = "app.quillmere.Quillmere";

class McpAccess : public ::testing::Test {
protected:
    testing::TempDir folder;
    std::optional<ClipStore> store{std::in_place, folder.path()};
    AccessSettings settings{true, std::nullopt, std::nullopt};

    std::int64_t addText(const std::string& text, std::optional<std::string> app = std::nullopt,
        std::optional<double> ttl = std::nullopt, double age = 0)
    {
        return store->add(ClipKind::text, text,
            std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, text), app, ttl, dates::now() - age).id;
    }

    std::int64_t addPicture(const Bitmap& picture, std::optional<std::string> app, std::optional<std::string> ocr)
    {
        const auto png = image::encodePng(picture);
        const auto id = store->add(ClipKind::image, "", std::nullopt, png, ClipStore::hash(ClipKind::image, png), app,
            std::nullopt, dates::now()).id;
        if (ocr)
            store->setRecognizedText(id, *ocr);
        return id;
    }

    json run(Tool tool, const json& arguments = json::object())
    {
        const auto content = Access(settings).call(Request::make(tool, arguments), folder.path(), kAppID);
        return json::parse(content.at(0).at("text").get<std::string>());
    }

    std::vector<std::string> texts(Tool tool, const json& arguments = json::object())
    {
        std::vector<std::string> out;
        for (const auto& row : run(tool, arguments))
            out.push_back(row.contains("text") ? row["text"].get<std::string>() : "");
        return out;
    }

    MCPError::Case failure(Tool tool, const json& arguments)
    {
        try {
            run(tool, arguments);
        } catch (const MCPError& error) {
            return error.kind();
        }
        ADD_FAILURE() << "no error";
        return MCPError::Case::invalid;
    }

    void sql(const std::string& statement)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder.path() / "History.sqlite").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

TEST_F(McpAccess, ListsRecentEntriesNewestFirstWithoutCodesOrExpiredOnes)
{
    EXPECT_EQ(run(Tool::recent), json::array());
    addText("older", std::nullopt, std::nullopt, 50);
    const auto code = addText("Your code is 123456", std::string("com.example.chat"), 600);
    const auto expired = addText("gone", std::nullopt, 3600, 7200);
    addText("newest");
    EXPECT_EQ(texts(Tool::recent), (std::vector<std::string>{"newest", "older"}));
    EXPECT_EQ(failure(Tool::item, {{"id", code}}), MCPError::Case::missing);
    EXPECT_EQ(failure(Tool::item, {{"id", expired}}), MCPError::Case::missing);
    EXPECT_EQ(texts(Tool::recent, {{"limit", 1}}), (std::vector<std::string>{"newest"}));

    const auto row = run(Tool::item, {{"id", 1}});
    EXPECT_EQ(row["type"], "text");
    EXPECT_EQ(row["pinned"], false);
    EXPECT_FALSE(row.contains("app"));
    EXPECT_FALSE(row.contains("ocr"));
    EXPECT_EQ(row["created"].get<std::string>().back(), 'Z');
}

TEST_F(McpAccess, LeavesOutSkippedApplicationsAndPrivateTexts)
{
    settings.appRules = std::map<std::string, std::string>{{"COM.Example.Vault", "skip"}, {"com.example.notes", "hourly"}, {"\u00C4PFEL.Kiste", "skip"}};
    addText("from the vault", std::string("com.example.vault"));
    addText("from a non-ASCII app", std::string("\u00e4pfel.KISTE"));
    addText("from a password manager", std::string("com.bitwarden.desktop"));
    addText("hourly notes", std::string("com.example.notes"));
    addText("write to someone@example.com");
    addText("first line\n   482913  ");
    addText("a normal line\n123");
    EXPECT_EQ(texts(Tool::recent), (std::vector<std::string>{"a normal line\n123", "hourly notes"}));

    EXPECT_TRUE(Access::safe("", std::nullopt));
    EXPECT_FALSE(Access::safe("QR: 12345", std::nullopt));
    EXPECT_TRUE(Access::safe("QR: https://example.com/page", std::nullopt));
    EXPECT_TRUE(Access::safe("123456789", std::nullopt));
    EXPECT_FALSE(Access::safe("4242 4242 4242 4242", std::nullopt));
}

TEST_F(McpAccess, SearchesFoldedWordsAndCutsListTexts)
{
    addText("Caf\u00e9 meeting notes");
    addText("cafe menu");
    addText(std::string(800, 'x'));
    EXPECT_EQ(texts(Tool::search, {{"query", "CAFE notes"}}), (std::vector<std::string>{"Caf\u00e9 meeting notes"}));
    EXPECT_EQ(texts(Tool::search, {{"query", "caf\u00e9"}}).size(), 2u);
    EXPECT_EQ(texts(Tool::search, {{"query", "cafe"}, {"type", "link"}}).size(), 0u);

    const auto listed = texts(Tool::recent);
    EXPECT_EQ(listed.front().size(), 500u);
    EXPECT_EQ(run(Tool::item, {{"id", 3}})["text"].get<std::string>().size(), 800u);
}

TEST_F(McpAccess, TreatsPicturesByTheirRecognisedTextAndSource)
{
    const Bitmap picture(64, 48, {10, 120, 200, 255});
    addPicture(picture, std::string("com.example.browser"), std::string("copied picture words"));
    const auto pending = addPicture(Bitmap(8, 8, {1, 2, 3, 255}), std::string(kAppID), std::nullopt);
    const auto own = addPicture(Bitmap(9, 9, {4, 5, 6, 255}), std::string(kAppID), std::string("own screenshot words"));

    EXPECT_EQ(run(Tool::recent).size(), 2u);
    EXPECT_EQ(run(Tool::search, {{"query", "picture"}}).size(), 1u);
    EXPECT_EQ(run(Tool::screenshots, {{"query", "picture"}}).size(), 0u);
    EXPECT_EQ(run(Tool::screenshots, {{"query", "words"}})[0]["id"], own);
    EXPECT_EQ(failure(Tool::item, {{"id", pending}}), MCPError::Case::missing);
    EXPECT_EQ(failure(Tool::screenshot, {{"id", 1}}), MCPError::Case::missing);
}

TEST_F(McpAccess, PreviewsScreenshotsOnlyFromTheirRecordedBytes)
{
    const auto id = addPicture(Bitmap(1600, 1200, {200, 30, 30, 255}), std::string(kAppID), std::string("big"));
    const auto content = Access(settings).call(Request::make(Tool::screenshot, {{"id", id}}), folder.path(), kAppID);
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(content[1]["mimeType"], "image/jpeg");
    const auto jpeg = base64::decode(content[1]["data"].get<std::string>());
    ASSERT_TRUE(jpeg);
    const auto preview = image::decodeJpeg(*jpeg, image::PixelBudget::picture());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width, 1024);
    EXPECT_EQ(preview->height, 768);

    const auto name = store->item(id)->imagePath.value();
    const auto payload = store->payloadURL(name);

    // A changed byte no longer matches the recorded digest.
    {
        std::fstream file(payload, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-5, std::ios::end);
        file.put('\x7f');
    }
    EXPECT_EQ(failure(Tool::screenshot, {{"id", id}}), MCPError::Case::missing);

    // A link in place of the payload is refused even when it points at good bytes.
    const auto small = addPicture(Bitmap(5, 5, {9, 9, 9, 255}), std::string(kAppID), std::string("small"));
    const auto smallPayload = store->payloadURL(store->item(small)->imagePath.value());
    const auto moved = folder.path() / "elsewhere.png";
    std::filesystem::rename(smallPayload, moved);
    std::filesystem::create_symlink(moved, smallPayload);
    EXPECT_EQ(failure(Tool::screenshot, {{"id", small}}), MCPError::Case::missing);

    // A name of another shape is never opened.
    EXPECT_THROW(Access::thumbnail(folder.path(), "../History.sqlite", std::vector<std::uint8_t>(32)), MCPError);
    sql("UPDATE clip SET image = lower(image) WHERE id = " + std::to_string(id));
    EXPECT_EQ(failure(Tool::screenshot, {{"id", id}}), MCPError::Case::missing);
}

TEST_F(McpAccess, ReadsWhileTheAppWritesAndAfterItCloses)
{
    addText("while open");
    EXPECT_EQ(texts(Tool::recent).size(), 1u);
    store.reset();
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "History.sqlite-wal"));
    EXPECT_EQ(texts(Tool::recent), (std::vector<std::string>{"while open"}));
}

TEST_F(McpAccess, RefusesALinkedOrMissingDatabase)
{
    addText("kept");
    store.reset();
    const auto real = folder.path() / "real.sqlite";
    std::filesystem::rename(folder.path() / "History.sqlite", real);
    std::filesystem::create_symlink(real, folder.path() / "History.sqlite");
    EXPECT_EQ(failure(Tool::recent, json::object()), MCPError::Case::unavailable);
    std::filesystem::remove(folder.path() / "History.sqlite");
    EXPECT_EQ(failure(Tool::recent, json::object()), MCPError::Case::unavailable);
}

TEST_F(McpAccess, ListsSafeSnippetsInStoredOrder)
{
    const auto snippets = [&](const std::optional<std::string>& list, int limit) {
        settings.snippetsList = list;
        std::vector<std::string> out;
        for (const auto& row : run(Tool::snippets, {{"limit", limit}}))
            out.push_back(row["abbreviation"]);
        return out;
    };
    EXPECT_EQ(snippets(std::nullopt, 10), (std::vector<std::string>{";date", ";now", ";shrug"}));
    EXPECT_EQ(snippets("not json", 10), (std::vector<std::string>{";date", ";now", ";shrug"}));
    EXPECT_EQ(snippets("[]", 10), std::vector<std::string>{});
    const std::string stored = R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","abbreviation":";card","text":"4242 4242 4242 4242"},)"
                               R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E50","abbreviation":";sig","text":"Best, {date}"},)"
                               R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E51","abbreviation":";hi","text":"Hello"}])";
    EXPECT_EQ(snippets(stored, 10), (std::vector<std::string>{";sig", ";hi"}));
    EXPECT_EQ(snippets(stored, 1), (std::vector<std::string>{";sig"}));
    settings.snippetsList = stored;
    EXPECT_EQ(run(Tool::snippets)[0]["text"], "Best, {date}");
}

} // namespace
} // namespace quillmere::mcp

// Search has two ways to its answer: a walk from the newest clip down, and the
// trigram-indexed query. Whichever answers, the rows must be those of the
// indexed query run on its own.
#include "StoreFixture.h"

#include "core/history/ClipRules.h"

namespace quillmere::testing {
namespace {

constexpr int kClips = 5000;

class SearchPathTest : public StoreTest {
protected:
    // Enough clips that a rare word exhausts the walk and a common one fills
    // a page long before the oldest clip. Written in one transaction so the
    // fixture stays fast.
    void SetUp() override
    {
        store();
        sqlite::Connection connection(databasePath(), SQLITE_OPEN_READWRITE);
        std::string error;
        ASSERT_EQ(connection.exec("BEGIN", error), SQLITE_OK) << error;
        sqlite::Statement clip;
        sqlite::Statement body;
        ASSERT_EQ(connection.prepare("INSERT INTO clip (id, kind, text, hash, created, used, pinned) "
                                     "VALUES (?, ?, ?, x'00', ?, ?, ?)",
                                     clip),
                  SQLITE_OK);
        ASSERT_EQ(connection.prepare("INSERT INTO clip_fts (rowid, body) VALUES (?, ?)", body), SQLITE_OK);
        for (int i = 1; i <= kClips; ++i) {
            const std::string text = textOf(i);
            // Last use is a permutation of the ids, so use order is not id
            // order; ten clips in the middle share one time.
            double used = 1000 + (i * 7919) % kClips;
            if (i >= 2000 && i < 2010)
                used = 3500.25;
            const char* kind = i % 500 == 2 ? "video" : i % 100 == 0 ? "link" : "text";
            clip.bindInt64(1, i);
            clip.bindText(2, std::string_view(kind));
            clip.bindText(3, std::string_view(text));
            clip.bindDouble(4, used);
            clip.bindDouble(5, used);
            clip.bindInt64(6, i % 250 == 0 ? 1 : 0);
            ASSERT_EQ(clip.step(), SQLITE_DONE);
            clip.reset();
            body.bindInt64(1, i);
            body.bindText(2, std::string_view(ClipRules::fold(text)));
            ASSERT_EQ(body.step(), SQLITE_DONE);
            body.reset();
        }
        ASSERT_EQ(connection.exec("COMMIT", error), SQLITE_OK) << error;
    }

    static std::string textOf(int i)
    {
        std::string text = "Clip " + std::to_string(i);
        if (i % 2 == 0)
            text += " common";
        if (i % 3 == 0)
            text += " often";
        if (i % 20 == 0)
            text += " middling";
        if (i % 1000 == 7)
            text += " rarity";
        if (i % 400 == 3)
            text += " 100% sure";
        if (i % 400 == 5)
            text += " 1000 items";
        if (i % 250 == 1)
            text += " snake_case";
        if (i % 4 == 1)
            text += " ok";
        if (i % 1000 == 9)
            text += " 验证";
        return text;
    }

    // The indexed query alone, as the store writes it, on its own connection.
    std::vector<std::int64_t> plain(ClipFilter filter, const std::vector<std::string>& words, int limit)
    {
        std::vector<std::string> conditions;
        if (filter == ClipFilter::link)
            conditions.emplace_back("c.kind = 'link'");
        else if (filter == ClipFilter::pinned)
            conditions.emplace_back("c.pinned = 1");
        std::vector<std::string> patterns;
        for (const auto& word : words) {
            std::string pattern = "%";
            bool escaped = false;
            for (const char c : word) {
                if (c == '\\' || c == '%' || c == '_') {
                    pattern += '\\';
                    escaped = true;
                }
                pattern += c;
            }
            patterns.push_back(pattern + "%");
            const auto characters = std::count_if(word.begin(), word.end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            });
            const bool shortWord = characters < 3;
            conditions.emplace_back(escaped || shortWord ? "f.body LIKE ? ESCAPE '\\'" : "f.body LIKE ?");
        }
        std::string where;
        for (const auto& condition : conditions)
            where += (where.empty() ? "WHERE " : " AND ") + condition;
        const std::string sql = "SELECT c.id, c.kind FROM clip c JOIN clip_fts f ON f.rowid = c.id " + where +
                                " ORDER BY c.used DESC LIMIT " + std::to_string(std::max(limit, 1));

        sqlite::Connection connection(databasePath(), SQLITE_OPEN_READONLY);
        sqlite::Statement statement;
        EXPECT_EQ(connection.prepare(sql, statement), SQLITE_OK) << sql;
        for (std::size_t i = 0; i < patterns.size(); ++i)
            statement.bindText(static_cast<int>(i) + 1, std::string_view(patterns[i]));
        std::vector<std::int64_t> ids;
        while (statement.step() == SQLITE_ROW) {
            if (statement.columnText(1) != "video")
                ids.push_back(statement.columnInt64(0));
        }
        return ids;
    }

    std::vector<std::int64_t> searched(ClipFilter filter, const std::string& search, int limit)
    {
        std::vector<std::int64_t> ids;
        for (const auto& item : store().items(filter, search, limit))
            ids.push_back(item.id);
        return ids;
    }
};

struct SearchCase {
    const char* what;
    ClipFilter filter;
    std::string search;
    std::vector<std::string> words;
    int limit;
    std::size_t expected; // rows in the answer; clips of an unknown kind use up the limit
};

TEST_F(SearchPathTest, BothPathsGiveTheIndexedQueryRows)
{
    const std::vector<SearchCase> cases{
        {"common word, a page found near the top", ClipFilter::all, "common", {"common"}, 300, 299},
        {"common word, short limit", ClipFilter::all, "COMMON", {"common"}, 10, 10},
        {"limit 0 lists one", ClipFilter::all, "common", {"common"}, 0, 1},
        {"two common words", ClipFilter::all, "often common", {"often", "common"}, 300, 298},
        {"page reaching the clips of equal use", ClipFilter::all, "common", {"common"}, 1600, 1593},
        {"every match, more than the walk may visit", ClipFilter::all, "clip", {"clip"}, 6000, 4990},
        {"a word in one clip of twenty", ClipFilter::all, "middling", {"middling"}, 300, 250},
        {"a word in one clip of twenty, short limit", ClipFilter::all, "middling", {"middling"}, 5, 5},
        {"rare word", ClipFilter::all, "rarity", {"rarity"}, 300, 5},
        {"rare word, limit one", ClipFilter::all, "rarity", {"rarity"}, 1, 1},
        {"no match at all", ClipFilter::all, "absent", {"absent"}, 300, 0},
        {"two letters, no index", ClipFilter::all, "ok", {"ok"}, 300, 300},
        {"percent is literal", ClipFilter::all, "100%", {"100%"}, 300, 13},
        {"underscore is literal", ClipFilter::all, "e_c", {"e_c"}, 300, 20},
        {"rare two-character word of three-byte letters", ClipFilter::all, "验证", {"验证"}, 300, 5},
        {"rare one-character word of three bytes", ClipFilter::all, "验", {"验"}, 300, 5},
        {"kind filter, few clips of the kind", ClipFilter::link, "common", {"common"}, 300, 50},
        {"kind filter, rare word", ClipFilter::link, "middling", {"middling"}, 300, 50},
        {"pinned filter", ClipFilter::pinned, "common", {"common"}, 300, 20},
        {"pinned filter, rare word", ClipFilter::pinned, "rarity", {"rarity"}, 300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto expected = plain(c.filter, c.words, c.limit);
        EXPECT_EQ(expected.size(), c.expected);
        EXPECT_EQ(searched(c.filter, c.search, c.limit), expected);
    }
}

TEST_F(SearchPathTest, ChangesAfterASearchAreSeenByTheNext)
{
    EXPECT_EQ(searched(ClipFilter::all, "common", 3), plain(ClipFilter::all, {"common"}, 3));
    const auto added = addText("A new COMMON clip", 9000);
    store().markUsed(4, 9001);
    const auto after = searched(ClipFilter::all, "common", 3);
    EXPECT_EQ(after, plain(ClipFilter::all, {"common"}, 3));
    EXPECT_EQ(after.at(0), 4);
    EXPECT_EQ(after.at(1), added.id);
}

} // namespace
} // namespace quillmere::testing

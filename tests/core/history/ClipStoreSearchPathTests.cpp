// Search has three ways to its answer: the index of short words kept in
// memory, a walk from the newest clip down, and the trigram-indexed query.
// Whichever answers, the rows must be those of the indexed query run on its
// own.
#include "StoreFixture.h"

#include "core/history/ClipRules.h"
#include "core/history/ShortWordSearch.h"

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

    // The short-word index, made on a connection of its own as the app
    // makes it, handed to the store that searches.
    void indexShortWords()
    {
        ClipStore builder(folder());
        auto index = builder.indexShortWords();
        ASSERT_TRUE(index);
        store().useShortWords(std::move(index));
        ASSERT_TRUE(store().hasShortWords());
    }

    std::vector<std::int64_t> leading(ClipFilter filter, const std::string& search, int count, bool& whole)
    {
        const ClipStore::Page page = store().leadingItems(filter, search, count, 300);
        whole = page.whole;
        std::vector<std::int64_t> ids;
        for (const auto& item : page.items)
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

TEST_F(SearchPathTest, BothPathsGiveTheIndexedQueryRows)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto expected = plain(c.filter, c.words, c.limit);
        EXPECT_EQ(expected.size(), c.expected);
        EXPECT_EQ(searched(c.filter, c.search, c.limit), expected);
    }
}

// Cases for words of one or two characters: common, rare, absent, literal
// LIKE characters, either case of ASCII, letters of three bytes.
const std::vector<SearchCase> shortCases{
    {"two common letters", ClipFilter::all, "ok", {"ok"}, 300, 300},
    {"one common letter, short limit", ClipFilter::all, "c", {"c"}, 7, 7},
    {"a letter of one clip in twenty", ClipFilter::all, "g", {"g"}, 300, 250},
    {"a rare pair", ClipFilter::all, "% ", {"%"}, 300, 13},
    {"a rare pair of a percent sign and a letter", ClipFilter::all, "0%", {"0%"}, 300, 13},
    {"an underscore alone", ClipFilter::all, "_", {"_"}, 300, 20},
    {"capitals fold as LIKE folds them", ClipFilter::all, "E_", {"e_"}, 300, 20},
    {"a pair nobody holds", ClipFilter::all, "zq", {"zq"}, 300, 0},
    {"a letter nobody holds", ClipFilter::all, "\u0449", {"\u0449"}, 300, 0},
    {"an accented letter looked up as it folds", ClipFilter::all, "\u00e9", {"e"}, 300, 299},
    {"a rare letter of three bytes", ClipFilter::all, "\u9a8c", {"\u9a8c"}, 300, 5},
    {"a rare pair with a long word", ClipFilter::all, "\u9a8c\u8bc1 often", {"\u9a8c\u8bc1", "often"}, 300, 2},
    {"a rare pair and a word nobody holds", ClipFilter::all, "% absent", {"%", "absent"}, 300, 0},
    {"a rare pair, short limit", ClipFilter::all, "%", {"%"}, 3, 3},
    {"a rare pair, kind filter", ClipFilter::link, "00", {"00"}, 300, 50},
    {"a rare letter, pinned filter", ClipFilter::pinned, "g", {"g"}, 300, 10},
    {"a rare pair among clips of equal use", ClipFilter::all, "20", {"20"}, 300, 198},
};

TEST_F(SearchPathTest, TheShortWordIndexGivesTheIndexedQueryRows)
{
    indexShortWords();
    for (const auto* table : {&cases, &shortCases}) {
        for (const auto& c : *table) {
            SCOPED_TRACE(c.what);
            const auto expected = plain(c.filter, c.words, c.limit);
            EXPECT_EQ(expected.size(), c.expected);
            EXPECT_EQ(searched(c.filter, c.search, c.limit), expected);
        }
    }
}

TEST_F(SearchPathTest, TheShortWordIndexFollowsTheHistory)
{
    const ClipItem picture = store().add(ClipKind::image, "", std::nullopt, std::nullopt,
                                         ClipStore::hash(ClipKind::image, "picture"), std::nullopt, std::nullopt, 9500);
    indexShortWords();
    const auto found = [&](const std::string& search) { return searched(ClipFilter::all, search, 300); };
    ASSERT_EQ(found("\u0436"), std::vector<std::int64_t>{});

    // A new clip, with a higher id and a later use.
    const ClipItem added = addText("\u0416\u0416 new", 9600);
    EXPECT_EQ(found("\u0436"), std::vector<std::int64_t>{added.id});
    // Text recognised in a picture indexed before it had any.
    store().setRecognizedText(picture.id, "\u044f\u044f text");
    EXPECT_EQ(found("\u044f"), std::vector<std::int64_t>{picture.id});
    // The newest clip deleted, and its id given to a clip made with an
    // earlier clock.
    store().deleteItem(added.id);
    const ClipItem reused = addText("\u0444\u0444 earlier", 50);
    ASSERT_EQ(reused.id, added.id);
    EXPECT_EQ(found("\u0444"), std::vector<std::int64_t>{reused.id});
    EXPECT_EQ(found("\u0436"), std::vector<std::int64_t>{});
    // A clip used again keeps its place by its use.
    store().markUsed(3, 9700);
    EXPECT_EQ(found("% "), plain(ClipFilter::all, {"%"}, 300));
    EXPECT_EQ(found("%").front(), 3);
    // Changes made by another connection.
    rawExec("DELETE FROM clip WHERE id = 3; DELETE FROM clip_fts WHERE rowid = 3;");
    EXPECT_EQ(found("%"), plain(ClipFilter::all, {"%"}, 300));
    for (const auto& c : shortCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(searched(c.filter, c.search, c.limit), plain(c.filter, c.words, c.limit));
    }
}

TEST_F(SearchPathTest, ALeadingPageIsTheStartOfTheWholeAnswer)
{
    indexShortWords();
    struct Lead {
        const char* what;
        std::string search;
        int count;
        bool whole;
    };
    const std::vector<Lead> leads{
        {"no words: everything at once", "", 5, true},
        {"a common word: its first page", "common", 20, false},
        {"a common pair: its first page", "ok", 20, false},
        {"a rare pair: the whole answer from the index", "%", 5, true},
        {"a rare word: the whole answer from the trigrams", "rarity", 2, false},
        {"a word nobody holds", "absent", 20, true},
        {"a pair nobody holds", "zq", 20, true},
    };
    for (const auto& lead : leads) {
        SCOPED_TRACE(lead.what);
        bool whole = false;
        const auto page = leading(ClipFilter::all, lead.search, lead.count, whole);
        const auto all = searched(ClipFilter::all, lead.search, 300);
        EXPECT_EQ(whole, lead.whole);
        if (whole) {
            EXPECT_EQ(page, all);
        } else {
            ASSERT_LE(page.size(), all.size());
            EXPECT_GE(page.size(), std::size_t(lead.count));
            EXPECT_EQ(page, std::vector<std::int64_t>(all.begin(), all.begin() + std::ptrdiff_t(page.size())));
        }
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

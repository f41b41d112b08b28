#include "StoreFixture.h"

namespace quillmere::testing {
namespace {

std::vector<std::string> texts(const std::vector<ClipItem>& items)
{
    std::vector<std::string> out;
    for (const auto& item : items)
        out.push_back(item.text);
    return out;
}

using Texts = std::vector<std::string>;

TEST_F(StoreTest, UnfilteredListPutsPinnedFirstOnlyWithoutWords)
{
    addText("old pinned note", 10);
    const auto pinned = addText("pinned note", 20);
    addText("middle note", 30);
    addText("https://example.com/note", 40, ClipKind::link);
    store().setPinned(pinned.id, true);
    store().setPinned(1, true);

    EXPECT_EQ(texts(store().items(ClipFilter::all, "", 10)),
              (Texts{"pinned note", "old pinned note", "https://example.com/note", "middle note"}));
    EXPECT_EQ(texts(store().items(ClipFilter::all, " \t\n", 10)), texts(store().items(ClipFilter::all, "", 10)));
    // A search orders by last use alone.
    EXPECT_EQ(texts(store().items(ClipFilter::all, "note", 10)),
              (Texts{"https://example.com/note", "middle note", "pinned note", "old pinned note"}));
    EXPECT_EQ(texts(store().items(ClipFilter::text, "", 10)), (Texts{"middle note", "pinned note", "old pinned note"}));
    EXPECT_EQ(texts(store().items(ClipFilter::link, "", 10)), (Texts{"https://example.com/note"}));
    EXPECT_EQ(texts(store().items(ClipFilter::pinned, "", 10)), (Texts{"pinned note", "old pinned note"}));
    EXPECT_EQ(texts(store().items(ClipFilter::pinned, "old", 10)), (Texts{"old pinned note"}));
    EXPECT_EQ(store().items(ClipFilter::all, "", 0).size(), 1u);
    EXPECT_EQ(store().items(ClipFilter::all, "", -5).size(), 1u);
    EXPECT_EQ(store().items(ClipFilter::all, "", 2).size(), 2u);
    EXPECT_EQ(store().count(), 4);
}

TEST_F(StoreTest, SearchFoldsAndMatchesLiterally)
{
    addText("cafe au lait", 1);
    addText("Price 1000 units", 2);
    addText("Discount 100% today", 3);
    addText("file_name.txt", 4);
    addText("filexname.txt", 5);
    addText("C:\\Users\\me", 6);
    addText("Crème brûlée recipe", 7);
    addText("ｆｕｌｌ width ＡＢＣ", 8);
    addText("ｆｏｏ", 9);

    const std::vector<std::pair<std::string, Texts>> cases{
        {"100%", {"Discount 100% today"}},
        {"100", {"Discount 100% today", "Price 1000 units"}},
        {"file_", {"file_name.txt"}},
        {"e_n", {"file_name.txt"}},
        {"\\users", {"C:\\Users\\me"}},
        {"CAFÉ", {"cafe au lait"}},
        {"creme BRULEE", {"Crème brûlée recipe"}},
        {"brûlée crème", {"Crème brûlée recipe"}},
        {"full abc", {"ｆｕｌｌ width ＡＢＣ"}},
        {"ＦＵＬＬ", {"ｆｕｌｌ width ＡＢＣ"}},
        {"foo", {"ｆｏｏ"}},
        {"fo", {"ｆｏｏ"}},
        {"a", {"ｆｕｌｌ width ＡＢＣ", "filexname.txt", "file_name.txt",
               "Discount 100% today", "cafe au lait"}},
        {"cafe missing", {}},
        {"%", {"Discount 100% today"}},
    };
    for (const auto& [search, expected] : cases)
        EXPECT_EQ(texts(store().items(ClipFilter::all, search, 20)), expected) << search;
}

// Words under three characters are matched by scanning; the trigram index
// would miss them when their letters take several bytes each.
TEST_F(StoreTest, ShortWordsOutsideAsciiAreFoundInListsAndCollections)
{
    const auto collection = store().createCollection("All", "folder");
    for (const auto* text : {"您的验证码是 839201", "party 😀 time", "ωmega point", "plain ascii"})
        store().add(addText(text, 1).id, collection.id, 2);

    const std::vector<std::pair<std::string, Texts>> cases{
        {"验证", {"您的验证码是 839201"}},
        {"验", {"您的验证码是 839201"}},
        {"验证码", {"您的验证码是 839201"}},
        {"😀", {"party 😀 time"}},
        {"ΩM", {"ωmega point"}},
        {"ωm ascii", {}},
    };
    for (const auto& [search, expected] : cases) {
        EXPECT_EQ(texts(store().items(ClipFilter::all, search, 10)), expected) << search;
        EXPECT_EQ(texts(store().items(collection.id, search, 10)), expected) << search;
    }
}

TEST_F(StoreTest, FindItemAndUnreadableRows)
{
    const auto first = addText("first", 1);
    addText("second", 2);
    rawExec("INSERT INTO clip (id, kind, text, hash, created, used) VALUES (50, 'video', 'a film', x'01', 3, 3);"
            "INSERT INTO clip_fts (rowid, body) VALUES (50, 'a film');"
            "INSERT INTO clip (id, kind, text, hash, created, used, ttl) VALUES (51, 'text', 'zero', x'02', 4, 4, 0);");

    EXPECT_EQ(store().find(ClipStore::hash(ClipKind::text, "first")), first);
    EXPECT_FALSE(store().find(ClipStore::hash(ClipKind::text, "absent")));
    EXPECT_FALSE(store().find(std::span<const std::uint8_t>{}));
    EXPECT_EQ(store().item(first.id), first);
    EXPECT_FALSE(store().item(999));

    EXPECT_FALSE(store().item(50));
    EXPECT_FALSE(store().find(std::vector<std::uint8_t>{0x01}));
    EXPECT_EQ(texts(store().items(ClipFilter::all, "", 10)), (Texts{"zero", "second", "first"}));
    EXPECT_TRUE(store().items(ClipFilter::all, "film", 10).empty());
    EXPECT_EQ(store().item(51)->ttl, 0.0);
    EXPECT_FALSE(store().item(first.id)->ttl);
}

TEST_F(StoreTest, HostilePayloadNamesAreNoPayload)
{
    const auto goodRich = "20240101-120000-ABCDEF01.rtf";
    store();
    rawExec(std::string("INSERT INTO clip (id, kind, text, rich, image, hash, created, used) VALUES ") +
            "(1, 'image', '', '../../secret.rtf', '../../secret.png', x'00', 1, 1)," +
            "(2, 'text', 'x', '" + goodRich + "', '20240101-120000-ABCDEF01.rtf', x'00', 2, 2);");
    const auto hostile = store().item(1);
    ASSERT_TRUE(hostile);
    EXPECT_FALSE(hostile->richPath);
    EXPECT_FALSE(hostile->imagePath);
    const auto mixed = store().item(2);
    EXPECT_EQ(mixed->richPath, goodRich);
    EXPECT_FALSE(mixed->imagePath); // an ".rtf" name is no picture

    // Removing the hostile row touches nothing outside the payload folder.
    for (const auto* name : {"secret.rtf", "secret.png"})
        std::ofstream(dir_.path() / name) << "keep";
    store().clear(true);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "secret.rtf"));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "secret.png"));
    EXPECT_EQ(store().count(), 0);
}

TEST_F(StoreTest, CollectionsListAndSearch)
{
    EXPECT_TRUE(store().collections().empty());
    const auto a = addText("alpha", 100);
    const auto b = addText("beta", 200);
    const auto work = store().createCollection("  Work \n", "briefcase");
    const auto home = store().createCollection("Home", "heart");
    const auto third = store().createCollection("Work", "star");
    store().add(b.id, work.id, 10);
    store().add(a.id, work.id, 20); // added last, though used long ago
    store().add(a.id, work.id, 30); // already a member: keeps its first time
    store().add(a.id, home.id, 5);

    EXPECT_EQ(store().collections(), (std::vector<ClipCollection>{{work.id, "Work", "briefcase", 2},
                                                                  {home.id, "Home", "heart", 1},
                                                                  {third.id, "Work", "star", 0}}));
    EXPECT_EQ(rawScalar("SELECT position FROM collection WHERE id = " + std::to_string(third.id)), 3);
    EXPECT_EQ(texts(store().items(work.id, "", 10)), (Texts{"alpha", "beta"}));
    EXPECT_EQ(rawScalar("SELECT added FROM collection_item WHERE clip = " + std::to_string(a.id) +
                        " AND collection = " + std::to_string(work.id)),
              20);
    EXPECT_EQ(texts(store().items(work.id, "BET", 10)), (Texts{"beta"}));
    EXPECT_EQ(store().items(work.id, "", 0).size(), 1u);
    EXPECT_TRUE(store().items(999, "", 10).empty());
    EXPECT_EQ(store().collections(a.id), (std::set<std::int64_t>{work.id, home.id}));
    EXPECT_TRUE(store().collections(999).empty());

}

TEST_F(StoreTest, ReadsAnswerEmptyWhenTablesAreMissing)
{
    addText("something", 1);
    store().createCollection("C", "folder");
    rawExec("DROP TABLE clip; DROP TABLE collection;");
    EXPECT_EQ(store().count(), 0);
    EXPECT_TRUE(store().items(ClipFilter::all, "", 10).empty());
    EXPECT_TRUE(store().items(ClipFilter::all, "some", 10).empty());
    EXPECT_FALSE(store().item(1));
    EXPECT_TRUE(store().collections().empty());
}

} // namespace
} // namespace quillmere::testing

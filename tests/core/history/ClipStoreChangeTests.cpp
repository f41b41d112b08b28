#include "StoreFixture.h"

#include "core/history/ClipStoreError.h"

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace quillmere::testing {
namespace {

using Bytes = ClipStore::Bytes;

std::vector<std::int64_t> ids(const std::vector<ClipItem>& items)
{
    std::vector<std::int64_t> out;
    for (const auto& item : items)
        out.push_back(item.id);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(StoreTest, AddRecordsRowSearchBodyAndPayloads)
{
    const auto text = store().add(ClipKind::text, "Hello Wörld", std::nullopt, std::nullopt,
                                  ClipStore::hash(ClipKind::text, "Hello Wörld"), "com.example.app", std::nullopt, 50);
    EXPECT_FALSE(text.richPath || text.imagePath || text.ocrText || text.ttl || text.pinned);
    EXPECT_EQ(text.created, 50);
    EXPECT_EQ(text.used, 50);
    EXPECT_EQ(store().find(ClipStore::hash(ClipKind::text, "Hello Wörld")), text);
    EXPECT_EQ(store().items(ClipFilter::all, "world", 5), std::vector<ClipItem>{text});

    const Bytes rtf{'{', '\\', 'r', 't', 'f', '1', '}'};
    const Bytes png{0x89, 'P', 'N', 'G', 0, 1, 2};
    const auto rich = store().add(ClipKind::image, "", rtf, png, ClipStore::hash(ClipKind::image, png), std::nullopt,
                                  600, 1'700'000'000);
    ASSERT_TRUE(rich.richPath && rich.imagePath);
    EXPECT_TRUE(rich.richPath->ends_with(".rtf"));
    EXPECT_TRUE(rich.imagePath->ends_with(".png"));
    EXPECT_EQ(rich.richPath->substr(0, 15), rich.imagePath->substr(0, 15));
    EXPECT_NE(rich.richPath->substr(16, 8), rich.imagePath->substr(16, 8));
    EXPECT_EQ(store().item(rich.id), rich);
    EXPECT_EQ(rich.ttl, 600);
    for (const auto& name : {*rich.richPath, *rich.imagePath}) {
        struct stat info {};
        ASSERT_EQ(::stat(store().payloadURL(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(readFile(store().payloadURL(*rich.imagePath)), std::string(png.begin(), png.end()));
    EXPECT_EQ(payloadFiles().size(), 2u); // no temporary left behind

    // Deleting removes the row, its search body and its payload files.
    store().deleteItem(rich.id);
    EXPECT_FALSE(store().item(rich.id));
    EXPECT_TRUE(payloadFiles().empty());
    store().deleteItem(12345);
    EXPECT_EQ(store().count(), 1);
    EXPECT_EQ(rawScalar("SELECT COUNT(*) FROM clip_fts"), 1);
}

TEST_F(StoreTest, FailedInsertLeavesNoRowAndNoPayload)
{
    store();
    rawExec("DROP TABLE clip_fts;");
    const Bytes png{1, 2, 3};
    try {
        store().add(ClipKind::image, "", Bytes{4, 5}, png, ClipStore::hash(ClipKind::image, png), std::nullopt,
                    std::nullopt, 10);
        FAIL() << "insert without a search table succeeded";
    } catch (const ClipStoreError& error) {
        EXPECT_TRUE(error.message().starts_with("prepare: ")) << error.message();
    }
    EXPECT_EQ(rawScalar("SELECT COUNT(*) FROM clip"), 0);
    EXPECT_TRUE(payloadFiles().empty());

    // The store still works for what it can do, and a later add does too once
    // the table is back.
    rawExec("CREATE VIRTUAL TABLE clip_fts USING fts5(body, tokenize='trigram');");
    reopen();
    EXPECT_NO_THROW(addText("after", 11));

    rawExec("DROP TABLE clip;");
    reopen();
    EXPECT_THROW(store().add(ClipKind::image, "", std::nullopt, png, ClipStore::hash(ClipKind::image, png),
                             std::nullopt, std::nullopt, 12),
                 ClipStoreError);
    EXPECT_TRUE(payloadFiles().empty());
}

TEST_F(StoreTest, FailedPayloadWriteThrowsAndCleansUp)
{
    store();
    // A file where the payload folder should be: no write can succeed,
    // whatever the process's rights.
    std::filesystem::remove_all(folder() / "Payloads");
    std::ofstream(folder() / "Payloads") << "not a folder";
    EXPECT_THROW(store().add(ClipKind::text, "t", Bytes{1}, std::nullopt, ClipStore::hash(ClipKind::text, "t"),
                             std::nullopt, std::nullopt, 1),
                 std::system_error);
    EXPECT_EQ(store().count(), 0);
}

TEST_F(StoreTest, TouchMarkUsedPinAndRecognizedText)
{
    const auto clip = store().add(ClipKind::text, "note", std::nullopt, std::nullopt,
                                  ClipStore::hash(ClipKind::text, "note"), "com.first", 3600, 10);
    store().touch(clip.id, std::nullopt, std::nullopt, 20);
    auto read = *store().item(clip.id);
    EXPECT_EQ(read.app, "com.first");
    EXPECT_FALSE(read.ttl);
    EXPECT_EQ(read.used, 20);
    EXPECT_EQ(read.created, 10);
    store().touch(clip.id, "com.second", 600, 30);
    read = *store().item(clip.id);
    EXPECT_EQ(read.app, "com.second");
    EXPECT_EQ(read.ttl, 600);
    store().markUsed(clip.id, 40);
    EXPECT_EQ(store().item(clip.id)->used, 40);
    store().setPinned(clip.id, true);
    EXPECT_TRUE(store().item(clip.id)->pinned);
    store().setPinned(clip.id, false);
    EXPECT_FALSE(store().item(clip.id)->pinned);

    const Bytes png{9};
    const auto picture = store().add(ClipKind::image, "", std::nullopt, png, ClipStore::hash(ClipKind::image, png),
                                     std::nullopt, std::nullopt, 50);
    store().setRecognizedText(picture.id, "Invoice TOTAL");
    EXPECT_EQ(store().item(picture.id)->ocrText, "Invoice TOTAL");
    EXPECT_EQ(ids(store().items(ClipFilter::all, "invoice total", 5)), std::vector<std::int64_t>{picture.id});
    store().setRecognizedText(picture.id, "Receipt");
    EXPECT_TRUE(store().items(ClipFilter::all, "invoice", 5).empty());
    EXPECT_EQ(ids(store().items(ClipFilter::image, "receipt", 5)), std::vector<std::int64_t>{picture.id});
    store().setRecognizedText(999, "ghost");
    EXPECT_TRUE(store().items(ClipFilter::all, "ghost", 5).empty());
}

TEST_F(StoreTest, PurgeByLifetimeAgeAndCount)
{
    // Five unpinned clips used at 10..50, one pinned, one collected.
    std::vector<ClipItem> plain;
    for (int i = 1; i <= 5; ++i)
        plain.push_back(addText("plain " + std::to_string(i), i * 10));
    const auto pinned = addText("pinned", 1);
    store().setPinned(pinned.id, true);
    const auto kept = addText("collected", 2);
    const auto collection = store().createCollection("Keep", "folder");
    store().add(kept.id, collection.id, 3);

    EXPECT_EQ(store().purge(100, std::nullopt, 2), 3);
    EXPECT_EQ(ids(store().items(ClipFilter::all, "", 50)),
              (std::vector<std::int64_t>{plain[3].id, plain[4].id, pinned.id, kept.id}));
    EXPECT_EQ(store().purge(100, std::nullopt, 0), 2);
    EXPECT_EQ(ids(store().items(ClipFilter::all, "", 50)), (std::vector<std::int64_t>{pinned.id, kept.id}));
    EXPECT_EQ(store().purge(100, std::nullopt, -3), 0);
}

TEST_F(StoreTest, PurgeSelectsExpiredAndOldExactlyOnce)
{
    const Bytes png{7};
    const auto withPayload = store().add(ClipKind::image, "", std::nullopt, png, ClipStore::hash(ClipKind::image, png),
                                         std::nullopt, 600, 1000);                  // expires at 1600
    const auto notYet = store().add(ClipKind::text, "fresh code", std::nullopt, std::nullopt,
                                    ClipStore::hash(ClipKind::text, "fresh code"), std::nullopt, 600, 1001); // 1601
    const auto oldAndExpired = store().add(ClipKind::text, "old code", std::nullopt, std::nullopt,
                                           ClipStore::hash(ClipKind::text, "old code"), std::nullopt, 10, 100);
    const auto ageBoundary = addText("boundary", 600);  // used exactly at now - maxAge: stays
    const auto tooOld = addText("too old", 599);
    const auto pinnedExpired = store().add(ClipKind::text, "pinned code", std::nullopt, std::nullopt,
                                           ClipStore::hash(ClipKind::text, "pinned code"), std::nullopt, 1, 5);
    store().setPinned(pinnedExpired.id, true);
    const auto collectedExpired = store().add(ClipKind::text, "kept code", std::nullopt, std::nullopt,
                                              ClipStore::hash(ClipKind::text, "kept code"), std::nullopt, 1, 5);
    store().add(collectedExpired.id, store().createCollection("C", "tag").id, 6);
    ASSERT_EQ(payloadFiles().size(), 1u);

    EXPECT_EQ(store().purge(1600, 1000, std::nullopt), 3);
    EXPECT_EQ(ids(store().items(ClipFilter::all, "", 50)),
              (std::vector<std::int64_t>{notYet.id, ageBoundary.id, pinnedExpired.id, collectedExpired.id}));
    EXPECT_FALSE(store().item(withPayload.id));
    EXPECT_FALSE(store().item(oldAndExpired.id));
    EXPECT_FALSE(store().item(tooOld.id));
    EXPECT_TRUE(payloadFiles().empty());
    EXPECT_EQ(rawScalar("SELECT COUNT(*) FROM clip_fts"), 4);
}

// Another connection pins a clip while a purge waits for the write lock:
// the purge chooses its clips after the pin is in, and keeps it.
TEST_F(StoreTest, PurgeAndClearChooseAfterAPinFromAnotherConnection)
{
    for (const bool clearing : {false, true}) {
        SCOPED_TRACE(clearing ? "clear" : "purge");
        store().clear(true);
        const auto kept = addText("pinned meanwhile", 10);
        const auto gone = addText("unprotected", 20);

        sqlite::Connection other(databasePath(), SQLITE_OPEN_READWRITE);
        std::string error;
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE; UPDATE clip SET pinned = 1 WHERE id = " + std::to_string(kept.id),
                             error),
                  SQLITE_OK)
            << error;
        std::thread committer([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::string ignored;
            other.exec("COMMIT", ignored);
        });
        if (clearing)
            store().clear(false);
        else
            EXPECT_EQ(store().purge(100, std::nullopt, 0), 1);
        committer.join();

        EXPECT_EQ(ids(store().items(ClipFilter::all, "", 10)), (std::vector<std::int64_t>{kept.id}));
        EXPECT_FALSE(store().item(gone.id));
    }
}

TEST_F(StoreTest, ClearKeepsProtectedClipsUnlessAskedAndNextIdIsReused)
{
    const auto a = addText("a", 1);
    const auto b = addText("b", 2);
    const auto c = addText("c", 3);
    store().setPinned(a.id, true);
    const auto collection = store().createCollection("C", "tag");
    store().add(b.id, collection.id, 4);

    store().clear(false);
    EXPECT_EQ(ids(store().items(ClipFilter::all, "", 10)), (std::vector<std::int64_t>{a.id, b.id}));
    EXPECT_FALSE(store().item(c.id));

    store().clear(true);
    EXPECT_EQ(store().count(), 0);
    EXPECT_EQ(rawScalar("SELECT COUNT(*) FROM clip_fts"), 0);
    EXPECT_EQ(rawScalar("SELECT COUNT(*) FROM collection_item"), 0);
    EXPECT_EQ(store().collections().size(), 1u);

    // No AUTOINCREMENT: the highest id comes back after it was deleted.
    const auto x = addText("x", 5);
    const auto y = addText("y", 6);
    store().deleteItem(y.id);
    EXPECT_EQ(addText("z", 7).id, y.id);
    EXPECT_GT(y.id, x.id);
}

TEST_F(StoreTest, CollectionChanges)
{
    EXPECT_THROW(
        {
            try {
                store().createCollection(" \n\t ", "folder");
            } catch (const ClipStoreError& error) {
                EXPECT_EQ(error.message(), "A collection needs a name.");
                throw;
            }
        },
        ClipStoreError);
    const auto first = store().createCollection(" Ideas ", "lightbulb");
    EXPECT_EQ(first, (ClipCollection{first.id, "Ideas", "lightbulb", 0}));
    const auto second = store().createCollection("Ideas", "anything");
    EXPECT_EQ(rawScalar("SELECT position FROM collection WHERE id = " + std::to_string(first.id)), 1);
    EXPECT_EQ(rawScalar("SELECT position FROM collection WHERE id = " + std::to_string(second.id)), 2);

    store().renameCollection(first.id, "  Plans\n");
    store().renameCollection(second.id, "   ");
    const auto listed = store().collections();
    EXPECT_EQ(listed[0].name, "Plans");
    EXPECT_EQ(listed[0].symbol, "lightbulb");
    EXPECT_EQ(listed[1].name, "Ideas");

    const auto clip = addText("member", 1);
    store().add(clip.id, first.id, 2);
    store().add(clip.id, second.id, 2);
    store().remove(clip.id, second.id);
    EXPECT_EQ(store().collections(clip.id), std::set<std::int64_t>{first.id});
    store().deleteCollection(first.id);
    EXPECT_TRUE(store().item(clip.id));
    EXPECT_TRUE(store().collections(clip.id).empty());
    EXPECT_EQ(store().collections().size(), 1u);

    rawExec("DROP TABLE collection;");
    EXPECT_THROW(store().createCollection("New", "folder"), ClipStoreError);
}

TEST_F(StoreTest, FailedRemovalKeepsRowsAndPayloads)
{
    const Bytes png{3};
    const auto picture = store().add(ClipKind::image, "", std::nullopt, png, ClipStore::hash(ClipKind::image, png),
                                     std::nullopt, std::nullopt, 1);
    rawExec("DROP TABLE collection_item;");
    store().deleteItem(picture.id);
    EXPECT_TRUE(store().item(picture.id));
    EXPECT_EQ(payloadFiles().size(), 1u);
}

} // namespace
} // namespace quillmere::testing

#include "app/clipboard/ClipboardViewModel.h"
#include "app/clipboard/Thumbnails.h"
#include "platform/desktop/Pasteboard.h"
#include "tests/app/clipboard/HistoryFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>

namespace quillmere {
namespace {

using testing::HistoryFixture;
using Texts = std::vector<std::string>;

class ClipboardViewModelTest : public ::testing::Test, protected HistoryFixture {
protected:
    ClipboardViewModelTest()
    {
        model.onPaste = [this](const ClipItem& item, bool plain) { pasted.push_back({item.text, plain}); };
    }

    std::int64_t collection(const std::string& name, std::vector<std::int64_t> members)
    {
        const ClipCollection made = store().createCollection(name, "folder");
        for (std::int64_t id : members)
            store().add(id, made.id, clock += 1);
        return made.id;
    }

    ClipboardViewModel model{*service, preferences};
    std::vector<std::pair<std::string, bool>> pasted;
};

// One scripted step of a history view and what the view shows afterwards.
struct Step {
    const char* what;
    std::function<void(ClipboardViewModel&, std::int64_t firstCollection, std::int64_t secondCollection)> act;
    Texts items;
    std::string selected;
    ClipFilter filter;
    int collection; // 0 none, 1 first, 2 second
};

TEST_F(ClipboardViewModelTest, FollowsTheScriptedEdgesOfAHistoryView)
{
    const ClipItem note = add(ClipKind::text, "note");
    const ClipItem link = add(ClipKind::link, "https://example.com/a");
    const ClipItem paper = add(ClipKind::files, "/tmp/paper.pdf");
    const ClipItem memo = add(ClipKind::text, "memo");
    const std::int64_t first = collection("Work", {note.id, paper.id});
    const std::int64_t second = collection("Home", {memo.id});

    const std::vector<Step> steps = {
        {"opening shows everything", [](auto& m, auto, auto) { m.prepareForShow(); },
         {"memo", "/tmp/paper.pdf", "https://example.com/a", "note"}, "memo", ClipFilter::all, 0},
        {"a filter lists its kind", [](auto& m, auto, auto) { m.setFilter(ClipFilter::link); },
         {"https://example.com/a"}, "https://example.com/a", ClipFilter::link, 0},
        {"a collection resets the filter", [](auto& m, auto c, auto) { m.setCollection(c); },
         {"/tmp/paper.pdf", "note"}, "/tmp/paper.pdf", ClipFilter::all, 1},
        {"a filter leaves the collection", [](auto& m, auto, auto) { m.setFilter(ClipFilter::image); },
         {}, "", ClipFilter::image, 0},
        {"tab from Pinned goes to the first collection",
         [](auto& m, auto, auto) { m.setFilter(ClipFilter::pinned); m.cycleFilter(false); },
         {"/tmp/paper.pdf", "note"}, "/tmp/paper.pdf", ClipFilter::all, 1},
        {"shift-tab from All goes to the last collection",
         [](auto& m, auto, auto) { m.setCollection(std::nullopt); m.cycleFilter(true); },
         {"memo"}, "memo", ClipFilter::all, 2},
        {"tab from the last collection wraps to All", [](auto& m, auto, auto) { m.cycleFilter(false); },
         {"memo", "/tmp/paper.pdf", "https://example.com/a", "note"}, "memo", ClipFilter::all, 0},
        {"typing filters at once and an arrow moves on",
         [](auto& m, auto, auto) { m.setQuery("m"); m.move(1); },
         {"memo", "/tmp/paper.pdf", "https://example.com/a"}, "/tmp/paper.pdf", ClipFilter::all, 0},
        {"opening again forgets search, filter and collection",
         [](auto& m, auto, auto c) { m.setCollection(c); m.prepareForShow(); },
         {"memo", "/tmp/paper.pdf", "https://example.com/a", "note"}, "memo", ClipFilter::all, 0},
        {"moving past the end stops at the last", [](auto& m, auto, auto) { m.move(2); m.move(8); },
         {"memo", "/tmp/paper.pdf", "https://example.com/a", "note"}, "note", ClipFilter::all, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(model, first, second);
        drain(model);
        EXPECT_EQ(texts(model), step.items);
        EXPECT_EQ(selectedText(model), step.selected);
        EXPECT_EQ(model.filter(), step.filter);
        const std::optional<std::int64_t> shown =
            step.collection == 0 ? std::nullopt : std::optional(step.collection == 1 ? first : second);
        EXPECT_EQ(model.collection(), shown);
        EXPECT_FALSE(model.loading());
    }
}

TEST_F(ClipboardViewModelTest, ShiftTabFromAllWithoutCollectionsGoesToPinned)
{
    add(ClipKind::text, "one");
    model.prepareForShow();
    model.cycleFilter(true);
    drain(model);
    EXPECT_EQ(model.filter(), ClipFilter::pinned);
}

TEST_F(ClipboardViewModelTest, ACollectionDeletedElsewhereFallsBackToAll)
{
    const ClipItem one = add(ClipKind::text, "one");
    add(ClipKind::text, "two");
    const std::int64_t shown = collection("Gone", {one.id});
    model.prepareForShow();
    model.setCollection(shown);
    drain(model);
    ASSERT_EQ(texts(model), Texts{"one"});

    store().deleteCollection(shown);
    service->historyChanged();
    drain(model);
    drain(model);
    EXPECT_EQ(model.collection(), std::nullopt);
    EXPECT_EQ(texts(model), (Texts{"two", "one"}));
}

TEST_F(ClipboardViewModelTest, PastingBeforeTheBackgroundReadArrivesUsesTheNewList)
{
    add(ClipKind::files, "/tmp/a.txt");
    add(ClipKind::text, "words");
    model.prepareForShow();
    HistoryReader& reader = model.makeReader();
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    reader.perform([gate] { gate.wait(); });

    model.setFilter(ClipFilter::files);
    EXPECT_TRUE(model.loading());
    model.paste(0, false);
    EXPECT_FALSE(model.loading());
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0].first, "/tmp/a.txt");

    // The stale background answer changes nothing when it comes.
    model.setSelectedID(std::nullopt);
    release.set_value();
    drain(model);
    EXPECT_EQ(model.selectedID(), std::nullopt);
    EXPECT_EQ(texts(model), Texts{"/tmp/a.txt"});
}

TEST_F(ClipboardViewModelTest, PastingOutsideTheListBeeps)
{
    add(ClipKind::text, "a");
    add(ClipKind::text, "b");
    add(ClipKind::text, "c");
    model.prepareForShow();
    const int beeps = desktop::SimDesktop::shared().beeps();
    model.paste(4, false);
    EXPECT_TRUE(pasted.empty());
    EXPECT_EQ(desktop::SimDesktop::shared().beeps(), beeps + 1);
}

TEST_F(ClipboardViewModelTest, DeletingKeepsThePlaceInTheList)
{
    add(ClipKind::text, "a");
    add(ClipKind::text, "b");
    model.prepareForShow();
    model.move(1);
    model.deleteSelected();
    EXPECT_EQ(texts(model), Texts{"b"});
    EXPECT_EQ(selectedText(model), "b");
    drain(model);
    model.deleteSelected();
    EXPECT_TRUE(model.items().empty());
    drain(model);
    EXPECT_EQ(store().count(), 0);
}

TEST_F(ClipboardViewModelTest, DeletingAPictureDropsItsThumbnail)
{
    const ClipItem picture =
        add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(image::encodePng(ClipboardFixture::picture(8, 5))));
    Thumbnails& thumbnails = Thumbnails::shared();
    thumbnails.load(picture, store().payloadFolder());
    thumbnails.waitForDecodes();
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(thumbnails.cached(picture).isNull());
    model.prepareForShow();
    model.deleteSelected();
    EXPECT_TRUE(thumbnails.cached(picture).isNull());
}

TEST_F(ClipboardViewModelTest, ANewCopyKeepsTheSelection)
{
    add(ClipKind::text, "a");
    add(ClipKind::text, "b");
    model.prepareForShow();
    model.move(1);
    service->record(CopiedText{"fresh", {}}, std::nullopt);
    drain(model);
    EXPECT_EQ(texts(model), (Texts{"fresh", "b", "a"}));
    EXPECT_EQ(selectedText(model), "a");
}

TEST_F(ClipboardViewModelTest, PinningReloadsWithThePinShown)
{
    add(ClipKind::text, "a");
    model.prepareForShow();
    model.togglePin();
    drain(model);
    ASSERT_EQ(model.items().size(), 1u);
    EXPECT_TRUE(model.items()[0].pinned);
}

TEST_F(ClipboardViewModelTest, APasteAsTransformAppliesToOnePasteOnly)
{
    const ClipItem item = add(ClipKind::text, "Loud words");
    model.prepareForShow();
    model.pendingTransform = TextTransform::fromRawValue("uppercase");
    ASSERT_TRUE(model.pendingTransform);
    model.putOnPasteboard(item, true);
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "LOUD WORDS");
    EXPECT_FALSE(board().data(desktop::pasteboardType::rtf));
    EXPECT_FALSE(model.pendingTransform);

    model.putOnPasteboard(item, true);
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "Loud words");
}

TEST_F(ClipboardViewModelTest, EditingAPictureHandsItOn)
{
    const ClipItem picture = add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(image::encodePng(ClipboardFixture::picture(8, 5))));
    QImage edited;
    model.onEditImage = [&](const QImage& image) { edited = image; };
    model.editImage(picture);
    EXPECT_EQ(edited.size(), QSize(8, 5));

    edited = {};
    std::filesystem::remove(store().payloadURL(*picture.imagePath));
    model.editImage(picture);
    model.editImage(add(ClipKind::text, "not a picture"));
    EXPECT_TRUE(edited.isNull());
}

// More matches than a first page: the newest ones first, then the rest.
class FirstPageTest : public ClipboardViewModelTest {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 45; ++i)
            add(ClipKind::text, "match " + std::to_string(i));
        add(ClipKind::text, "other");
        model.prepareForShow();
    }

    // Holds the reader until released, so that the rest is still to come.
    void holdReader()
    {
        model.makeReader().perform([gate = release.get_future().share()] { gate.wait(); });
    }

    void letGo()
    {
        if (!released_)
            release.set_value();
        released_ = true;
    }

    void TearDown() override { letGo(); }

    static Texts matches(int from, int to)
    {
        Texts out;
        for (int i = from; i > to; --i)
            out.push_back("match " + std::to_string(i));
        return out;
    }

    std::promise<void> release;
    bool released_ = false;
};

TEST_F(FirstPageTest, ASearchListsItsFirstPageAtOnceAndTheRestAfter)
{
    holdReader();
    model.setQuery("match");
    EXPECT_TRUE(model.completing());
    EXPECT_FALSE(model.loading());
    EXPECT_EQ(texts(model), matches(44, 44 - ClipboardViewModel::firstPage));
    // A row chosen on the first page stays chosen when the rest comes.
    model.setSelectedID(model.items()[3].id);
    letGo();
    drain(model);
    EXPECT_FALSE(model.completing());
    EXPECT_EQ(texts(model), matches(44, -1));
    EXPECT_EQ(selectedText(model), "match 41");
}

TEST_F(FirstPageTest, KeysWithinTheFirstPageDoNotWaitForTheRest)
{
    holdReader();
    model.setQuery("match");
    model.move(5);
    model.paste(8, false);
    EXPECT_TRUE(model.completing());
    EXPECT_EQ(selectedText(model), "match 39");
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0].first, "match 36");
    letGo();
    drain(model);
    EXPECT_EQ(selectedText(model), "match 39");
}

TEST_F(FirstPageTest, MovingPastTheFirstPageReadsTheRestAtOnce)
{
    holdReader();
    model.setQuery("match");
    model.move(ClipboardViewModel::firstPage + 4);
    EXPECT_FALSE(model.completing());
    EXPECT_EQ(texts(model), matches(44, -1));
    EXPECT_EQ(selectedText(model), "match 20");
    // A search with fewer matches than a page is whole at once.
    model.setQuery("match 1");
    EXPECT_FALSE(model.completing());
    model.paste(13, false);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0].first, "match 1");
    letGo();
    drain(model);
    EXPECT_EQ(texts(model), (Texts{"match 41", "match 31", "match 21", "match 19", "match 18", "match 17", "match 16",
                                   "match 15", "match 14", "match 13", "match 12", "match 11", "match 10", "match 1"}));
}

TEST_F(FirstPageTest, ARestReadBeforeADeletionIsNeverShown)
{
    model.setQuery("match");
    model.move(2);
    // The rest is read, but not yet handed in, when the row is deleted.
    std::promise<void> read;
    model.makeReader().perform([&] { read.set_value(); });
    read.get_future().wait();
    model.deleteSelected();
    std::vector<Texts> shown;
    QObject::connect(&model, &ClipboardViewModel::itemsChanged, [&] { shown.push_back(texts(model)); });
    drain(model);
    drain(model);
    ASSERT_FALSE(shown.empty());
    for (const Texts& list : shown)
        EXPECT_EQ(std::ranges::count(list, "match 42"), 0);
    Texts expected = matches(44, -1);
    std::erase(expected, "match 42");
    EXPECT_EQ(texts(model), expected);
    EXPECT_FALSE(model.completing());
}

TEST(HistoryReaderTest, AStoreThatCannotOpenAnswersNothingAndIsNotRetried)
{
    testing::TempDir folder;
    // A folder where the database file belongs: no connection can open it.
    std::filesystem::create_directories(folder.path() / "History.sqlite");
    HistoryReader reader(folder.path());
    std::promise<std::vector<bool>> answers;
    reader.perform([&] {
        std::vector<bool> got;
        got.push_back(reader.read({}).has_value());
        std::filesystem::remove(folder.path() / "History.sqlite");
        got.push_back(reader.read({}).has_value());
        answers.set_value(got);
    });
    EXPECT_EQ(answers.get_future().get(), (std::vector<bool>{false, false}));
    // Never retried: the folder was freed, yet nothing was created.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "History.sqlite"));
}

TEST(HistoryReaderTest, OpensItsConnectionOnItsOwnThread)
{
    testing::TempDir folder;
    { ClipStore made(folder.path()); }
    HistoryReader reader(folder.path());
    EXPECT_EQ(reader.thread()->objectName(), "app.quillmere.history-reader");
    std::promise<bool> onReaderThread;
    reader.perform([&] { onReaderThread.set_value(reader.read({}).has_value() && QThread::currentThread() == reader.thread()); });
    EXPECT_TRUE(onReaderThread.get_future().get());
}

TEST_F(ClipboardViewModelTest, AReaderThatCannotOpenFallsBackToTheServiceStore)
{
    add(ClipKind::files, "/tmp/kept.txt");
    add(ClipKind::text, "words");
    model.prepareForShow();
    // The service keeps its open connection; a second one finds a folder.
    const auto database = store().folder() / "History.sqlite";
    std::filesystem::rename(database, store().folder() / "moved.sqlite");
    std::filesystem::create_directories(database);

    for (int round = 0; round < 2; ++round) {
        model.setFilter(ClipFilter::files);
        drain(model);
        EXPECT_EQ(texts(model), Texts{"/tmp/kept.txt"});
        EXPECT_FALSE(model.loading());
        model.setFilter(ClipFilter::all);
        drain(model);
        EXPECT_EQ(texts(model), (Texts{"words", "/tmp/kept.txt"}));
    }
}

} // namespace
} // namespace quillmere

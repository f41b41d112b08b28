#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardWatcher.h"
#include "app/kit/Toast.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "tests/app/clipboard/ClipboardFixture.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

namespace quillmere {
namespace {

using namespace desktop;
using testing::ClipboardFixture;

class ClipboardServiceTest : public ::testing::Test, protected ClipboardFixture {
protected:
    ClipboardServiceTest()
    {
        service = makeService();
        service->didRecord = [this](std::int64_t id) { recorded.push_back(id); };
        Toast::setTiming({std::chrono::milliseconds(10), std::chrono::milliseconds(1)});
    }

    std::unique_ptr<ClipboardService> makeService()
    {
        auto made = std::make_unique<ClipboardService>(std::make_unique<ClipStore>(folder.path()), preferences);
        made->setPictureReading(reading);
        return made;
    }

    ClipStore& store() { return service->store(); }
    // What the history holds once the changes asked for are stored.
    std::vector<ClipItem> all()
    {
        written();
        return store().items(ClipFilter::all, "", 100);
    }
    // Changes are stored on the service's writer; their answers come queued.
    void written() { service->finishWrites(); }

    // Lets recognition jobs finish and hand in their results.
    void settle()
    {
        service->waitForRecognition();
        deliver();
    }

    static std::vector<std::string> types() { return board().types(); }

    testing::TempDir folder;
    PictureReading reading{
        [] { return true; },
        [](const Bitmap&) -> std::optional<std::string> { return "first line\nsecond line"; },
        [](const Bitmap&) { return std::vector<std::string>{}; },
    };
    std::unique_ptr<ClipboardService> service;
    std::vector<std::int64_t> recorded;
};

TEST_F(ClipboardServiceTest, CopyingTheSameTextTwiceRefreshesOneEntry)
{
    service->record(CopiedText{"twice", {}}, "com.example.one");
    service->record(CopiedText{"twice", {}}, "com.example.two");
    const auto items = all();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].app, std::optional<std::string>("com.example.two"));
    EXPECT_EQ(recorded, (std::vector<std::int64_t>{items[0].id, items[0].id}));
    EXPECT_EQ(service->revision(), 2);
}

TEST_F(ClipboardServiceTest, SkippedApplicationLeavesEverythingAlone)
{
    preferences.setAppRules({{"com.example.vault", AppRule::skip}});
    service->record(CopiedText{"secret", {}}, "com.example.vault");
    EXPECT_TRUE(all().empty());
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(service->revision(), 0);
}

TEST_F(ClipboardServiceTest, RecordsEachKindWithItsContent)
{
    service->record(CopiedText{"  plain  ", CopiedBytes{'{', '}'}}, std::nullopt);
    service->record(CopiedText{"  https://example.com/a \n", {}}, std::nullopt);
    service->record(CopiedFiles{{"/tmp/My File", "/tmp/b"}}, std::nullopt);
    const QByteArray png = pngBytes();
    service->record(CopiedImage{CopiedBytes(png.begin(), png.end())}, std::nullopt);

    auto items = all();
    ASSERT_EQ(items.size(), 4u);
    std::sort(items.begin(), items.end(), [](const ClipItem& a, const ClipItem& b) { return a.id < b.id; });
    EXPECT_EQ(items[0].text, "  plain  ");
    EXPECT_TRUE(items[0].richPath);
    EXPECT_EQ(items[1].kind, ClipKind::link);
    EXPECT_EQ(items[1].text, "https://example.com/a");
    EXPECT_EQ(items[2].kind, ClipKind::files);
    EXPECT_EQ(items[2].text, "/tmp/My File\n/tmp/b");
    EXPECT_EQ(items[3].kind, ClipKind::image);
    EXPECT_EQ(testing::readFile(store().payloadURL(*items[3].imagePath)), png.toStdString());
}

TEST_F(ClipboardServiceTest, CleansLinksAndTheNextPollRecordsNothing)
{
    preferences.setCleanLinksOnCopy(true);
    service->start();
    const long before = board().changeCount();
    copyText(" https://example.com/page?utm_source=news&id=7 ");
    service->watcher()->check();

    auto items = all();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "https://example.com/page?id=7");
    EXPECT_EQ(board().string(pasteboardType::string), "https://example.com/page?id=7");
    EXPECT_TRUE(board().data("app.quillmere.self-copy"));
    EXPECT_GT(board().changeCount(), before);
    EXPECT_EQ(service->linksCleaned(), 1);
    EXPECT_NE(Toast::current(), nullptr);

    service->watcher()->check();
    EXPECT_EQ(all().size(), 1u);
    EXPECT_EQ(service->revision(), 1);

    // The same page with other tracking lands in the same entry, quietly.
    ClipboardService::quiet = true;
    QTest::qWaitFor([] { return Toast::current() == nullptr; }, 2000);
    service->record(CopiedText{"https://example.com/page?id=7&fbclid=abc", {}}, std::nullopt);
    ClipboardService::quiet = false;
    EXPECT_EQ(all().size(), 1u);
    EXPECT_EQ(service->linksCleaned(), 2);
    EXPECT_EQ(Toast::current(), nullptr);

    // Without tracking: stored trimmed, the pasteboard left alone.
    const long settled = board().changeCount();
    service->record(CopiedText{" https://example.org/x ", {}}, std::nullopt);
    EXPECT_EQ(board().changeCount(), settled);
    EXPECT_EQ(service->linksCleaned(), 2);
    written();
    EXPECT_EQ(store().items(ClipFilter::link, "example.org", 5).at(0).text, "https://example.org/x");
}

TEST_F(ClipboardServiceTest, WritesEntriesBackByKind)
{
    const QByteArray png = pngBytes();
    const std::filesystem::path kept = folder.path() / "kept file";
    std::ofstream(kept) << "x";
    service->record(CopiedText{"rich", CopiedBytes{'{', '\\', 'r', 't', 'f', '1', '}'}}, std::nullopt);
    service->record(CopiedText{"https://example.com", {}}, std::nullopt);
    service->record(CopiedImage{CopiedBytes(png.begin(), png.end())}, std::nullopt);
    service->record(CopiedFiles{{kept, folder.path() / "gone"}}, std::nullopt);
    service->record(CopiedFiles{{folder.path() / "gone too"}}, std::nullopt);
    auto byText = [&](ClipKind kind, const std::string& text) {
        for (const ClipItem& item : all())
            if (item.kind == kind && (text.empty() || item.text == text))
                return item;
        throw std::runtime_error("no entry");
    };

    struct Row {
        const char* name;
        ClipItem item;
        bool plain;
        std::vector<std::string> types;
    };
    const std::string marker = "app.quillmere.self-copy";
    const std::vector<Row> rows{
        {"text", byText(ClipKind::text, "rich"), false, {pasteboardType::string, pasteboardType::rtf, marker}},
        {"plain text", byText(ClipKind::text, "rich"), true, {pasteboardType::string, marker}},
        {"plain link", byText(ClipKind::link, ""), true, {pasteboardType::string, pasteboardType::url, marker}},
        {"picture", byText(ClipKind::image, ""), true, {pasteboardType::png, pasteboardType::tiff, marker}},
        {"files left", byText(ClipKind::files, kept.string() + "\n" + (folder.path() / "gone").string()), false,
         {pasteboardType::fileURL, marker}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int revision = service->revision();
        service->copyToPasteboard(row.item, row.plain);
        EXPECT_EQ(types(), row.types);
        written();
        EXPECT_EQ(service->revision(), revision + 1);
        EXPECT_GT(store().item(row.item.id)->used, row.item.used - 1);
    }
    EXPECT_EQ(board().items().size(), 1u);
    EXPECT_EQ(board().string(pasteboardType::fileURL), "file://" + QUrl::toPercentEncoding(QString::fromStdString(kept.string()), "/").toStdString());
    service->copyToPasteboard(byText(ClipKind::image, ""), false);
    EXPECT_EQ(board().data(pasteboardType::png), png);

    // No file left: a beep, the pasteboard and the history unchanged.
    const ClipItem gone = byText(ClipKind::files, (folder.path() / "gone too").string());
    const long count = board().changeCount();
    const int revision = service->revision();
    service->copyToPasteboard(gone, false);
    written();
    EXPECT_EQ(SimDesktop::shared().beeps(), 1);
    EXPECT_EQ(board().changeCount(), count);
    EXPECT_EQ(service->revision(), revision);
}

TEST_F(ClipboardServiceTest, RecognisesNewPicturesOnceWithTheirCodes)
{
    struct Row {
        const char* name;
        std::optional<std::string> text;
        std::vector<std::vector<std::string>> codeReads;
        std::string expected;
    };
    const std::vector<Row> rows{
        {"text only", "two\nlines", {{}, {}}, "two\nlines"},
        {"codes only", "", {{"https://q.example", "42"}}, "QR: https://q.example\nQR: 42"},
        {"text and codes found on the retry", "words", {{}, {"code"}}, "words\nQR: code"},
        {"nothing, failed recognition", std::nullopt, {{}, {}}, ""},
    };
    int side = 3;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto reads = std::make_shared<std::atomic<int>>(0);
        service->setPictureReading({[] { return true; }, [text = row.text](const Bitmap&) { return text; },
                                    [codes = row.codeReads, reads](const Bitmap&) {
                                        return codes.at(std::size_t(reads->fetch_add(1)));
                                    }});
        const QByteArray png = pngBytes(picture(++side, 2));
        service->record(CopiedImage{CopiedBytes(png.begin(), png.end())}, std::nullopt);
        written();
        const int revision = service->revision();
        settle();
        const ClipItem item = store().items(ClipFilter::image, "", 1).at(0);
        EXPECT_EQ(item.ocrText, std::optional<std::string>(row.expected));
        EXPECT_EQ(service->revision(), revision + 1);
        EXPECT_EQ(*reads, int(row.codeReads.size()));

        // Copied again: refreshed, not recognised again.
        service->record(CopiedImage{CopiedBytes(png.begin(), png.end())}, std::nullopt);
        written();
        settle();
        EXPECT_EQ(*reads, int(row.codeReads.size()));
    }
}

TEST_F(ClipboardServiceTest, WithoutAnEngineStoresNothingAndALaterStartRecognises)
{
    logging::Capture log;
    service->setPictureReading({[] { return false; }, [](const Bitmap&) { return std::optional<std::string>("x"); },
                                [](const Bitmap&) { return std::vector<std::string>{}; }});
    const QByteArray png = pngBytes();
    service->record(CopiedImage{CopiedBytes(png.begin(), png.end())}, std::nullopt);
    service->record(CopiedImage{CopiedBytes{}}, std::nullopt);
    written();
    settle();
    EXPECT_FALSE(store().items(ClipFilter::image, "", 1).at(0).ocrText);
    EXPECT_TRUE(log.contains("Text recognition is not available"));

    service.reset();
    service = makeService();
    service->start();
    written();
    settle();
    for (const ClipItem& item : store().items(ClipFilter::image, "", 10))
        EXPECT_TRUE(item.ocrText) << item.id;
    // The empty picture is done too: an empty text, not queued again.
}

TEST_F(ClipboardServiceTest, StoreFailureIsLoggedAndChangesNothing)
{
    logging::Capture log;
    // The writer opens its own connection first, which makes the folder.
    written();
    std::filesystem::remove_all(store().payloadFolder());
    std::ofstream(store().payloadFolder()) << "in the way";
    const QByteArray png = pngBytes();
    service->record(CopiedImage{CopiedBytes(png.begin(), png.end())}, std::nullopt);
    written();
    EXPECT_TRUE(log.contains("Could not record a copy: "));
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(service->revision(), 0);
}

TEST_F(ClipboardServiceTest, CapturesFollowTheirSetting)
{
    preferences.setCaptureToHistory(false);
    const QByteArray png = pngBytes();
    service->recordCapture(CopiedBytes(png.begin(), png.end()));
    EXPECT_TRUE(all().empty());
    service->recordCapturedText("seen on screen");
    ASSERT_EQ(all().size(), 1u);
    const std::string self = Workspace::shared().currentApplication().bundleIdentifier;
    EXPECT_EQ(all()[0].app, self.empty() ? std::nullopt : std::optional<std::string>(self));
    preferences.setCaptureToHistory(true);
    service->recordCapture(CopiedBytes(png.begin(), png.end()));
    EXPECT_EQ(all().size(), 2u);
}

TEST_F(ClipboardServiceTest, PurgesAtStartAndWhatIsOnThePasteboardStays)
{
    preferences.setMaxItems(2);
    for (const char* text : {"one", "two", "three"})
        service->record(CopiedText{text, {}}, std::nullopt);
    copyText("there at launch");
    written();
    const int revision = service->revision();
    service->start();
    EXPECT_EQ(all().size(), 2u);
    EXPECT_EQ(service->revision(), revision + 1);
    service->watcher()->check();
    EXPECT_EQ(all().size(), 2u);
}

TEST_F(ClipboardServiceTest, CollectionsCycleSymbolsAndToggleMembership)
{
    service->record(CopiedText{"member", {}}, std::nullopt);
    const ClipItem item = all().at(0);
    EXPECT_FALSE(service->createCollection("   ", item));
    const auto first = service->createCollection("First", item);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->symbol, "folder");
    EXPECT_TRUE(store().collections(item.id).contains(first->id));
    for (int i = 2; i <= 12; ++i)
        service->createCollection("C" + std::to_string(i), std::nullopt);
    EXPECT_EQ(service->createCollection("Thirteenth", std::nullopt)->symbol, "folder");

    const int revision = service->revision();
    service->toggle(item, *first);
    written();
    EXPECT_FALSE(store().collections(item.id).contains(first->id));
    service->toggle(item, *first);
    written();
    EXPECT_TRUE(store().collections(item.id).contains(first->id));
    EXPECT_EQ(service->revision(), revision + 2);
}

// Copies arrive faster than a large one is written: the writer keeps their
// order, and a copy of one still queued meets the entry it made.
TEST_F(ClipboardServiceTest, StoresCopiesInTheOrderMadeAndMeetsDuplicatesStillQueued)
{
    std::vector<std::string> copies;
    for (int i = 0; i < 30; ++i)
        copies.push_back("copy " + std::to_string(i));
    copies[4] = std::string(1'500'000, 'w') + " large";
    copies.insert(copies.begin() + 20, copies[0]);
    copies.push_back(copies[4]);
    for (const std::string& text : copies)
        service->record(CopiedText{text, {}}, std::nullopt);
    written();

    std::vector<ClipItem> items = all();
    ASSERT_EQ(items.size(), 30u);
    EXPECT_EQ(service->revision(), int(copies.size()));
    // Newest use first: the repeated large copy, then the last copies; the
    // first copy, refreshed at its repeat, sits between the two groups.
    EXPECT_EQ(items[0].text, copies.back());
    EXPECT_EQ(items[1].text, "copy 29");
    const auto at = [&](const std::string& text) {
        return std::ranges::find(items, text, &ClipItem::text) - items.begin();
    };
    EXPECT_LT(at("copy 20"), at("copy 0"));
    EXPECT_LT(at("copy 0"), at("copy 19"));

    // didRecord in copy order: each id is the entry of that text, ids rising
    // as the copies were first made.
    ASSERT_EQ(recorded.size(), copies.size());
    std::int64_t newest = 0;
    std::map<std::string, std::int64_t> idOf;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        const auto [known, first] = idOf.try_emplace(copies[i], recorded[i]);
        EXPECT_EQ(known->second, recorded[i]);
        if (first) {
            EXPECT_GT(recorded[i], newest);
            newest = recorded[i];
        }
        EXPECT_EQ(store().item(recorded[i])->text, copies[i]);
    }
}

// Pins and collections hold through trimming and refreshing copies,
// whether the pin was asked for just before or made on another connection
// of the history (as the shelf makes it).
TEST_F(ClipboardServiceTest, KeepsPinnedAndCollectedClipsThroughTrimmingAndRepeats)
{
    for (const char* text : {"pinned here", "pinned elsewhere", "collected", "first", "second", "newest"})
        service->record(CopiedText{text, {}}, std::nullopt);
    std::map<std::string, ClipItem> byText;
    for (const ClipItem& item : all())
        byText.emplace(item.text, item);
    service->setPinned(byText.at("pinned here").id, true);
    ClipStore other(folder.path());
    other.setPinned(byText.at("pinned elsewhere").id, true);
    ASSERT_TRUE(service->createCollection("Kept", byText.at("collected")));
    // A repeat of a pinned clip refreshes it and leaves it pinned.
    service->record(CopiedText{"pinned here", {}}, "com.example.again");
    preferences.setMaxItems(1);
    service->start();

    std::vector<std::string> left;
    for (const ClipItem& item : all())
        left.push_back(item.text);
    EXPECT_EQ(left, (std::vector<std::string>{"pinned here", "pinned elsewhere", "newest", "collected"}));
    const ClipItem again = *store().item(byText.at("pinned here").id);
    EXPECT_TRUE(again.pinned);
    EXPECT_EQ(again.app, std::optional<std::string>("com.example.again"));
    EXPECT_GT(again.used, byText.at("newest").used);
}

// Quitting right after a burst of copies, with a recognition running: the
// next start finds every copy and the recognised text.
TEST_F(ClipboardServiceTest, QuittingStoresEveryCopyAskedForAndTheRunningRecognition)
{
    auto started = std::make_shared<std::atomic<bool>>(false);
    service->setPictureReading({[] { return true; },
                                [started](const Bitmap&) -> std::optional<std::string> {
                                    started->store(true);
                                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                    return "read while quitting";
                                },
                                [](const Bitmap&) { return std::vector<std::string>{}; }});
    const QByteArray png = pngBytes();
    service->record(CopiedImage{CopiedBytes(png.begin(), png.end())}, std::nullopt);
    written();
    ASSERT_TRUE(QTest::qWaitFor([&] { return started->load(); }, 5000));
    for (int i = 0; i < 200; ++i)
        service->record(CopiedText{"burst " + std::to_string(i), {}}, std::nullopt);
    service->record(CopiedText{std::string(1'000'000, 'q'), {}}, std::nullopt);
    service.reset();

    ClipStore reopened(folder.path());
    EXPECT_EQ(reopened.count(), 202);
    const ClipItem picture = reopened.items(ClipFilter::image, "", 1).at(0);
    EXPECT_EQ(picture.ocrText, std::optional<std::string>("read while quitting"));
    EXPECT_EQ(reopened.items(ClipFilter::all, "burst 199", 1).size(), 1u);
}

TEST(ClipboardTexts, TheLinkNoticeIsTranslated)
{
    const auto bundle = Bundle::open(QUILLMERE_BUNDLE_DIR);
    ASSERT_TRUE(bundle);
    const std::string key = "Removed tracking from the link";
    EXPECT_EQ(bundle->strings("en").lookup(key), key);
    for (const char* language : {"de", "ja", "zh-Hans"}) {
        const std::string* text = bundle->strings(language).find(key);
        ASSERT_TRUE(text) << language;
        EXPECT_NE(*text, key) << language;
    }
}

} // namespace
} // namespace quillmere

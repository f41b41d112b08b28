#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardWatcher.h"
#include "app/clipboard/PastedPicture.h"
#include "tests/app/clipboard/ClipboardFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace quillmere {
namespace {

using namespace desktop;
using testing::ClipboardFixture;

struct Delivered {
    Copied copied;
    std::optional<std::string> app;
};

// A real PNG header whose IHDR claims another size (with its CRC mended).
QByteArray pngClaiming(std::uint32_t width, std::uint32_t height)
{
    QByteArray png = ClipboardFixture::pngBytes();
    auto put = [&](int at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((value >> (24 - 8 * i)) & 0xff);
    };
    put(16, width);
    put(20, height);
    std::uint32_t crc = 0xffffffff;
    for (int i = 12; i < 29; ++i) {
        crc ^= std::uint8_t(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return png;
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    text.reserve(piece.size() * std::size_t(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

class ClipboardWatcherTest : public ::testing::Test, protected ClipboardFixture {
protected:
    ClipboardWatcherTest()
    {
        watcher.setRtfFromHtml([](std::string_view html) { return "{\\rtf1 " + std::string(html) + "}"; });
        watcher.start();
    }

    // One poll and whatever it hands over, background work included.
    std::vector<Delivered> poll()
    {
        delivered.clear();
        watcher.check();
        watcher.waitForConversions();
        deliver();
        return std::exchange(delivered, {});
    }

    std::vector<Delivered> delivered;
    ClipboardWatcher watcher{board(), preferences, [this](Copied copied, std::optional<std::string> app) {
                                 delivered.push_back({std::move(copied), std::move(app)});
                             }};
};

const QByteArray kString = pasteboardType::string;

TEST_F(ClipboardWatcherTest, AppliesTheRulesInOrder)
{
    using Step = std::function<void(Preferences&)>;
    struct Row {
        const char* name;
        Step arrange;
        std::vector<Copied> expected;
    };
    auto text = [](const std::string& value) { return [value](Preferences&) { copyText(value); }; };
    const QByteArray png = pngBytes();
    const std::string combining = repeated("e\xCC\x81", 100000);

    const std::vector<Row> rows{
        {"what was there at start", [](Preferences&) {}, {}},
        {"paused", [](Preferences& p) { p.setPaused(true); copyText("while paused"); }, {}},
        {"skipped front application",
         [](Preferences& p) {
             p.setAppRules({{"com.example.vault", AppRule::skip}});
             SimDesktop::shared().makeFront(SimDesktop::shared().addApplication("Vault", "com.example.vault"));
             copyText("secret");
         },
         {}},
        {"hourly front application goes on",
         [](Preferences& p) {
             p.setAppRules({{"com.apple.finder", AppRule::hourly}});
             copyText("kept");
         },
         {CopiedText{"kept", {}}}},
        {"empty pasteboard", [](Preferences&) { board().clearContents(); }, {}},
        {"secure keyboard entry",
         [](Preferences&) {
             SimDesktop::shared().permissions.secureKeyboardEntry = true;
             copyText("password");
         },
         {}},
        {"transient second item",
         [](Preferences&) { copy({item({{pasteboardType::string, "a"}}), item({{"org.nspasteboard.TransientType", ""}})}); },
         {}},
        {"concealed", [](Preferences&) { copy({item({{pasteboardType::string, "pw"}, {"org.nspasteboard.ConcealedType", ""}})}); }, {}},
        {"own copy", [](Preferences&) { copy({item({{pasteboardType::string, "mine"}, {"app.quillmere.self-copy", ""}})}); }, {}},
        {"earlier product's copy",
         [](Preferences&) { copy({item({{pasteboardType::string, "old"}, {"app.marlind.self-copy", ""}})}); },
         {}},
        {"remote, not recorded",
         [](Preferences&) { copy({item({{pasteboardType::string, "far"}, {"com.apple.is-remote-clipboard", ""}})}); },
         {}},
        {"remote, recorded",
         [](Preferences& p) {
             p.setRecordRemote(true);
             copy({item({{pasteboardType::string, "far"}, {"com.apple.is-remote-clipboard", ""}})});
         },
         {CopiedText{"far", {}}}},
        {"files with decoded paths",
         [](Preferences&) {
             copy({item({{pasteboardType::fileURL, "file:///tmp/My%20File.txt"}, {pasteboardType::string, "My File.txt"}}),
                   item({{pasteboardType::fileURL, "file:///tmp/b"}})});
         },
         {CopiedFiles{{"/tmp/My File.txt", "/tmp/b"}}}},
        {"files not recorded, nor their names",
         [](Preferences& p) {
             p.setRecordFiles(false);
             copy({item({{pasteboardType::fileURL, "file:///tmp/a"}, {pasteboardType::string, "a"}})});
         },
         {}},
        {"an address that is no file goes on to text",
         [](Preferences&) {
             copy({item({{pasteboardType::fileURL, "https://example.com/x"}, {pasteboardType::string, "see this"}})});
         },
         {CopiedText{"see this", {}}}},
        {"only white space", text(" \n\t "), {}},
        {"text kept untrimmed", text("  hello \n"), {CopiedText{"  hello \n", {}}}},
        {"100,000 characters of combining marks", text(combining), {CopiedText{combining, {}}}},
        {"100,001 characters", text(combining + "e"), {}},
        {"link with links off",
         [](Preferences& p) {
             p.setRecordLinks(false);
             copyText(" https://example.com/a ");
         },
         {}},
        {"link never takes rich text",
         [](Preferences&) { copy({item({{pasteboardType::string, " https://example.com "}, {pasteboardType::rtf, "{\\rtf1 x}"}})}); },
         {CopiedText{" https://example.com ", {}}}},
        {"text off", [](Preferences& p) { p.setRecordText(false); copyText("words"); }, {}},
        {"text with RTF",
         [](Preferences&) { copy({item({{pasteboardType::string, "bold"}, {pasteboardType::rtf, "{\\rtf1 \\b bold}"}})}); },
         {CopiedText{"bold", CopiedBytes{'{', '\\', 'r', 't', 'f', '1', ' ', '\\', 'b', ' ', 'b', 'o', 'l', 'd', '}'}}}},
        {"HTML only",
         [](Preferences&) { copy({item({{pasteboardType::string, "hi"}, {pasteboardType::html, "<b>hi</b>"}})}); },
         {CopiedText{"hi", CopiedBytes{'{', '\\', 'r', 't', 'f', '1', ' ', '<', 'b', '>', 'h', 'i', '<', '/', 'b', '>', '}'}}}},
        {"RTF of 5,000,001 bytes beside HTML",
         [](Preferences&) {
             copy({item({{pasteboardType::string, "hi"}, {pasteboardType::rtf, QByteArray(5'000'001, 'x')},
                          {pasteboardType::html, "<i>hi</i>"}})});
         },
         {CopiedText{"hi", CopiedBytes{'{', '\\', 'r', 't', 'f', '1', ' ', '<', 'i', '>', 'h', 'i', '<', '/', 'i', '>', '}'}}}},
        {"HTML above 2,000,000 bytes",
         [](Preferences&) { copy({item({{pasteboardType::string, "hi"}, {pasteboardType::html, QByteArray(2'000'001, ' ')}})}); },
         {CopiedText{"hi", {}}}},
        {"text and picture, pictures off",
         [](Preferences& p) {
             p.setRecordImages(false);
             copy({item({{pasteboardType::string, "caption"}, {pasteboardType::tiff, tiffBytes()}})});
         },
         {}},
        {"PNG byte for byte", [png](Preferences&) { copy({item({{pasteboardType::string, "x"}, {pasteboardType::png, png}})}); },
         {CopiedImage{CopiedBytes(png.begin(), png.end())}}},
        {"TIFF as PNG", [](Preferences&) { copy({item({{pasteboardType::tiff, tiffBytes()}})}); },
         {CopiedImage{image::encodePng(picture())}}},
        {"undecodable picture, nor its text",
         [](Preferences&) { copy({item({{pasteboardType::string, "x"}, {pasteboardType::png, "not a png"}})}); },
         {}},
        {"header claiming 100,000 x 100,000",
         [](Preferences&) { copy({item({{pasteboardType::png, pngClaiming(100000, 100000)}})}); },
         {}},
        {"picture above 64 MiB",
         [](Preferences&) { copy({item({{pasteboardType::png, QByteArray(67'108'865, 'p')}})}); },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange(preferences);
        const std::vector<Delivered> got = poll();
        ASSERT_EQ(got.size(), row.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(got[i].copied == row.expected[i]);
            EXPECT_EQ(got[i].app, std::optional<std::string>("com.apple.finder"));
        }
        // Nothing twice, and a refused copy stays refused once the reason goes.
        preferences.setPaused(false);
        preferences.setAppRules({});
        preferences.setRecordText(true);
        preferences.setRecordLinks(true);
        preferences.setRecordImages(true);
        preferences.setRecordFiles(true);
        preferences.setRecordRemote(false);
        SimDesktop::shared().permissions.secureKeyboardEntry = false;
        SimDesktop::shared().makeFront(SimDesktop::shared().application("com.apple.finder")->pid);
        EXPECT_TRUE(poll().empty());
    }
}

TEST_F(ClipboardWatcherTest, SkipsOnlyTheSkippedApplicationsCopy)
{
    preferences.setAppRules({{"com.example.vault", AppRule::skip}});
    const std::int64_t vault = SimDesktop::shared().addApplication("Vault", "com.example.vault");
    SimDesktop::shared().makeFront(vault);
    copyText("same");
    EXPECT_TRUE(poll().empty());

    SimDesktop::shared().makeFront(SimDesktop::shared().application("com.apple.finder")->pid);
    copyText("same");
    const auto got = poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].copied == Copied(CopiedText{"same", {}}));
}

TEST_F(ClipboardWatcherTest, DropsAPictureWhenANewerCopyCameDuringItsConversion)
{
    copy({item({{pasteboardType::png, pngBytes()}})});
    watcher.check();
    watcher.waitForConversions();
    copyText("newer");
    deliver();
    EXPECT_TRUE(delivered.empty());

    const auto got = poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].copied == Copied(CopiedText{"newer", {}}));
}

TEST_F(ClipboardWatcherTest, DeliversNothingOnceGoneOrWhenNotStarted)
{
    ClipboardWatcher idle(board(), preferences, [this](Copied copied, std::optional<std::string> app) {
        delivered.push_back({std::move(copied), std::move(app)});
    });
    copy({item({{pasteboardType::png, pngBytes()}})});
    idle.check();
    idle.waitForConversions();
    deliver();
    EXPECT_TRUE(delivered.empty());

    {
        ClipboardWatcher brief(board(), preferences, [this](Copied copied, std::optional<std::string> app) {
            delivered.push_back({std::move(copied), std::move(app)});
        });
        brief.start();
        copy({item({{pasteboardType::png, pngBytes()}})});
        brief.check();
    }
    deliver();
    EXPECT_TRUE(delivered.empty());
}

TEST(PastedPicture, LimitsThePixelCount)
{
    EXPECT_TRUE(pastedPicture::acceptedSize(10000, 8000));
    EXPECT_FALSE(pastedPicture::acceptedSize(10000, 8001));
    EXPECT_FALSE(pastedPicture::acceptedSize(0, 5));
    EXPECT_FALSE(pastedPicture::acceptedSize(5, 0));
    const QByteArray claim = pngClaiming(100000, 100000);
    const auto size = pastedPicture::headerSize(
        std::span(reinterpret_cast<const std::uint8_t*>(claim.constData()), std::size_t(claim.size())), pasteboardType::png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->first, 100000);
}

} // namespace
} // namespace quillmere

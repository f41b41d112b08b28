#include "app/base/Preferences.h"

#include "app/base/AppLanguage.h"
#include "app/base/L.h"
#include "core/history/ClipRules.h"
#include "platform/foundation/Paths.h"
#include "tests/app/base/ShellFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace quillmere {
namespace {

using testing::ShellFixture;

Preferences::AppRules presetSkipRules()
{
    Preferences::AppRules rules;
    for (const auto app : ClipRules::presetSkips)
        rules.emplace(std::string(app), AppRule::skip);
    return rules;
}

void expectEveryDefault(const Preferences& p)
{
    EXPECT_TRUE(p.recordText());
    EXPECT_TRUE(p.recordLinks());
    EXPECT_TRUE(p.recordImages());
    EXPECT_TRUE(p.recordFiles());
    EXPECT_FALSE(p.recordRemote());
    EXPECT_FALSE(p.paused());
    EXPECT_FALSE(p.cleanLinksOnCopy());
    EXPECT_EQ(p.appRules(), presetSkipRules());
    EXPECT_EQ(p.retentionDays(), 90);
    EXPECT_EQ(p.maxItems(), 5000);
    EXPECT_EQ(p.historyStyle(), Preferences::HistoryStyle::shelf);
    EXPECT_TRUE(p.peekOnCopy());
    EXPECT_DOUBLE_EQ(p.peekSeconds(), 1.6);
    EXPECT_TRUE(p.openShelfOnHover());
    EXPECT_TRUE(p.pasteDirectly());
    EXPECT_FALSE(p.pasteStackReversed());
    EXPECT_FALSE(p.snippetsEnabled());
    EXPECT_EQ(p.snippets(), Snippet::examples());
    EXPECT_TRUE(p.captureCopy());
    EXPECT_FALSE(p.captureSave());
    EXPECT_EQ(p.captureFolder(), std::filesystem::path(std::getenv("XDG_DESKTOP_DIR")));
    EXPECT_TRUE(p.capturePreview());
    EXPECT_TRUE(p.captureToHistory());
    EXPECT_TRUE(p.captureSound());
    EXPECT_EQ(p.backdrop(), Backdrop::standard);
    EXPECT_FALSE(p.backdropAlways());
    EXPECT_FALSE(p.autoRedact());
    EXPECT_TRUE(p.captureMagnifier());
    EXPECT_FALSE(p.captureOpenEditor());
    EXPECT_EQ(p.captureDelay(), 5);
    EXPECT_EQ(p.lastArea(), std::nullopt);
    EXPECT_EQ(p.watermarkPresets().items().size(), 2u);
    EXPECT_EQ(p.watermarkPresets().items()[0].name, "Signature");
    EXPECT_EQ(p.watermarkPresets().items()[1].name, "Internal only");
    EXPECT_FALSE(p.watermarkAlways());
    EXPECT_EQ(p.watermarkAutoID(), std::nullopt);
    EXPECT_FALSE(p.watermarkOnPins());
    EXPECT_EQ(p.watermarkName(), "");
    EXPECT_EQ(p.editorTool(), "arrow");
    EXPECT_EQ(p.editorColor(), 0);
    EXPECT_EQ(p.editorTextPoints(), 0);
    EXPECT_EQ(p.editorSize(), "medium");
    EXPECT_EQ(p.recordFPS(), 30);
    EXPECT_TRUE(p.recordCursor());
    EXPECT_FALSE(p.recordShowClicks());
    EXPECT_FALSE(p.recordShowKeys());
    EXPECT_FALSE(p.recordSystemAudio());
    EXPECT_FALSE(p.recordMicrophone());
    EXPECT_EQ(p.recordCountdown(), 3);
    EXPECT_FALSE(p.menuBarManagerEnabled());
    EXPECT_EQ(p.menuBarAutoHideSeconds(), 10);
    EXPECT_FALSE(p.menuBarRevealOnHover());
    EXPECT_FALSE(p.menuBarRevealOnChange());
    EXPECT_FALSE(p.menuBarAlwaysHidden());
    EXPECT_TRUE(p.menuBarHiddenPanel());
    EXPECT_TRUE(p.menuBarRevealApps().isEmpty());
    EXPECT_FALSE(p.monitorEnabled());
    EXPECT_TRUE(p.monitorCPU());
    EXPECT_TRUE(p.monitorMemory());
    EXPECT_TRUE(p.monitorNetwork());
    EXPECT_FALSE(p.monitorBattery());
    EXPECT_FALSE(p.welcomed());
    EXPECT_EQ(p.language(), "");
}

TEST(Preferences, AnEmptyDomainGivesEveryDefaultAndCreatingWritesNothing)
{
    ShellFixture f;
    expectEveryDefault(f.start());
    EXPECT_FALSE(std::filesystem::exists(f.defaults.filePath()));
}

TEST(Preferences, CreatingLeavesAnExistingDomainFileByteForByte)
{
    ShellFixture f;
    f.defaults.setString("unrelated", "kept");
    f.defaults.set("snippets.list", PropertyValue(PropertyData{'{', 'x'}));
    const std::string before = testing::readFile(f.defaults.filePath());
    f.start();
    EXPECT_EQ(testing::readFile(f.defaults.filePath()), before);
    EXPECT_EQ(f.preferences->snippets(), Snippet::examples()) << "undecodable data gives the examples";
}

// One stored value, the property that reads it and what it must read as.
struct ReadingCase {
    const char* label;
    const char* key;
    PropertyValue stored;
    std::function<bool(const Preferences&)> holds;
};

TEST(Preferences, ReadingRulesHoldForWrongKindsAndOutOfRangeValues)
{
    using Dict = PropertyValue::Dictionary;
    const std::vector<ReadingCase> cases{
        // value rule, Boolean: only the numbers 0 and 1
        {"bool value 1", "clip.remote", PropertyValue(1), [](auto& p) { return p.recordRemote(); }},
        {"bool value 2", "clip.remote", PropertyValue(2), [](auto& p) { return !p.recordRemote(); }},
        {"bool value 0.0", "clip.text", PropertyValue(0.0), [](auto& p) { return !p.recordText(); }},
        {"bool value text", "clip.text", PropertyValue("NO"), [](auto& p) { return p.recordText(); }},
        {"bool value true", "capture.save", PropertyValue(true), [](auto& p) { return p.captureSave(); }},
        // bool rule: the accessor
        {"bool accessor 2", "clip.paused", PropertyValue(2), [](auto& p) { return p.paused(); }},
        {"bool accessor YES", "clip.paused", PropertyValue("YES"), [](auto& p) { return p.paused(); }},
        {"bool accessor list", "clip.paused", PropertyValue(PropertyValue::Array{}), [](auto& p) { return !p.paused(); }},
        // value rule, integer: whole numbers only
        {"int 7.0", "capture.delay", PropertyValue(7.0), [](auto& p) { return p.captureDelay() == 7; }},
        {"int 7.5", "capture.delay", PropertyValue(7.5), [](auto& p) { return p.captureDelay() == 5; }},
        {"int digits text", "capture.delay", PropertyValue("7"), [](auto& p) { return p.captureDelay() == 5; }},
        {"int negative", "clip.retentionDays", PropertyValue(-5), [](auto& p) { return p.retentionDays() == -5; }},
        {"int too large", "clip.maxItems", PropertyValue(std::int64_t{1} << 40), [](auto& p) { return p.maxItems() == 5000; }},
        // int rule: the accessor
        {"int accessor text", "editor.textPoints", PropertyValue("18pt"), [](auto& p) { return p.editorTextPoints() == 18; }},
        {"int accessor real", "editor.textPoints", PropertyValue(12.9), [](auto& p) { return p.editorTextPoints() == 12; }},
        // value rule, real: any number
        {"real from integer", "history.peekSeconds", PropertyValue(2), [](auto& p) { return p.peekSeconds() == 2.0; }},
        {"real from text", "history.peekSeconds", PropertyValue("3"), [](auto& p) { return p.peekSeconds() == 1.6; }},
        // text rule
        {"text from number", "editor.tool", PropertyValue(42), [](auto& p) { return p.editorTool() == "42"; }},
        {"text from data", "editor.size", PropertyValue(PropertyData{1}), [](auto& p) { return p.editorSize() == "medium"; }},
        {"history style Window", "history.style", PropertyValue("Window"), [](auto& p) { return p.historyStyle() == Preferences::HistoryStyle::shelf; }},
        {"history style window", "history.style", PropertyValue("window"), [](auto& p) { return p.historyStyle() == Preferences::HistoryStyle::window; }},
        // app rules
        {"rules keep known names", "clip.appRules", PropertyValue(Dict{{"a.b", PropertyValue("skip")}, {"c.d", PropertyValue("sometimes")}}),
            [](auto& p) { return p.appRules() == Preferences::AppRules{{"a.b", AppRule::skip}}; }},
        {"rules empty", "clip.appRules", PropertyValue(Dict{}), [](auto& p) { return p.appRules().empty(); }},
        {"rules with a number", "clip.appRules", PropertyValue(Dict{{"a.b", PropertyValue("skip")}, {"c.d", PropertyValue(1)}}),
            [](auto& p) { return p.appRules() == presetSkipRules(); }},
        {"rules not a dictionary", "clip.appRules", PropertyValue("skip"), [](auto& p) { return p.appRules() == presetSkipRules(); }},
        // JSON data
        {"backdrop text", "capture.backdrop", PropertyValue("{}"), [](auto& p) { return p.backdrop() == Backdrop::standard; }},
        {"backdrop garbage", "capture.backdrop", PropertyValue(PropertyData{'[', ']'}), [](auto& p) { return p.backdrop() == Backdrop::standard; }},
        {"last area garbage", "capture.lastArea", PropertyValue(PropertyData{'{'}), [](auto& p) { return !p.lastArea(); }},
        {"presets garbage", "watermark.presets", PropertyValue(PropertyData{'x'}), [](auto& p) { return p.watermarkPresets().items().size() == 2; }},
        {"snippets not data", "snippets.list", PropertyValue("[]"), [](auto& p) { return p.snippets() == Snippet::examples(); }},
        // UUID and list of texts
        {"uuid lower case", "watermark.autoPreset", PropertyValue("0e5a3a4c-8f0b-4c1e-9c49-0b8f1a2b3c4d"),
            [](auto& p) { return p.watermarkAutoID() == Uuid::parse("0E5A3A4C-8F0B-4C1E-9C49-0B8F1A2B3C4D"); }},
        {"uuid not one", "watermark.autoPreset", PropertyValue("not-a-uuid"), [](auto& p) { return !p.watermarkAutoID(); }},
        {"reveal apps", "menubar.revealApps", PropertyValue(PropertyValue::Array{PropertyValue("a"), PropertyValue("b")}),
            [](auto& p) { return p.menuBarRevealApps() == QStringList{"a", "b"}; }},
        {"reveal apps mixed", "menubar.revealApps", PropertyValue(PropertyValue::Array{PropertyValue("a"), PropertyValue(1)}),
            [](auto& p) { return p.menuBarRevealApps().isEmpty(); }},
    };
    for (const auto& c : cases) {
        ShellFixture f;
        f.defaults.set(c.key, c.stored);
        const std::string before = testing::readFile(f.defaults.filePath());
        EXPECT_TRUE(c.holds(f.start())) << c.label;
        EXPECT_EQ(testing::readFile(f.defaults.filePath()), before) << c.label << ": the stored value stays untouched";
    }
}

TEST(Preferences, AnAssignmentSignalsWillChangeThenTheValueThenStoresAndWrites)
{
    ShellFixture f;
    auto& p = f.start();
    std::vector<std::string> events;
    QObject::connect(&p, &Preferences::willChange, [&] { events.push_back("will change, old " + std::to_string(p.captureDelay())); });
    QObject::connect(&p, &Preferences::captureDelayChanged, [&](int value) {
        events.push_back("delay " + std::to_string(value) + ", old " + std::to_string(p.captureDelay()));
    });
    p.setCaptureDelay(10);
    EXPECT_EQ(events, (std::vector<std::string>{"will change, old 5", "delay 10, old 5"}));
    EXPECT_EQ(p.captureDelay(), 10);
    EXPECT_EQ(f.reader().object("capture.delay"), PropertyValue(10));

    // The current value is written too, so a default becomes explicit.
    QSignalSpy peek(&p, &Preferences::peekOnCopyChanged);
    p.setPeekOnCopy(true);
    EXPECT_EQ(peek.count(), 1);
    EXPECT_EQ(f.reader().object("history.peek"), PropertyValue(true));
}

TEST(Preferences, EveryStoredFormReadsBackInAFreshStartAndForAQtFreeReader)
{
    ShellFixture f;
    auto& p = f.start();
    const auto snippet = Snippet{Uuid::random(), ";sig", "Best regards"};
    p.setSnippets({snippet});
    p.setAppRules({{"com.example.editor", AppRule::hourly}});
    p.setHistoryStyle(Preferences::HistoryStyle::window);
    p.setPeekSeconds(2.5);
    p.setMenuBarRevealApps({"com.example.a"});
    const auto id = p.watermarkPresets().items()[1].id;
    p.setWatermarkAutoID(id);
    p.setLastArea(LastArea{7, {}});
    p.setEditorTool("text");
    p.setLanguage("ja");

    const auto plain = f.reader();
    EXPECT_EQ(plain.stringForKey("app.language"), "ja");
    EXPECT_EQ(plain.stringForKey("history.style"), "window");
    EXPECT_EQ(plain.stringForKey("watermark.autoPreset"), id.string());
    EXPECT_EQ(plain.dictionaryForKey("clip.appRules"), (PropertyValue::Dictionary{{"com.example.editor", PropertyValue("hourly")}}));
    const auto data = plain.dataForKey("snippets.list");
    ASSERT_TRUE(data);
    EXPECT_EQ(Snippet::decodeList(std::string(data->begin(), data->end())), std::vector<Snippet>{snippet});

    auto& again = f.restart();
    EXPECT_EQ(again.snippets(), std::vector<Snippet>{snippet});
    EXPECT_EQ(again.appRules(), (Preferences::AppRules{{"com.example.editor", AppRule::hourly}}));
    EXPECT_EQ(again.historyStyle(), Preferences::HistoryStyle::window);
    EXPECT_DOUBLE_EQ(again.peekSeconds(), 2.5);
    EXPECT_EQ(again.menuBarRevealApps(), QStringList{"com.example.a"});
    EXPECT_EQ(again.watermarkAutoID(), id);
    EXPECT_EQ(again.lastArea(), (LastArea{7, {}}));
    EXPECT_EQ(again.editorTool(), "text");
    EXPECT_EQ(again.language(), "ja");

    again.setLastArea(std::nullopt);
    again.setWatermarkAutoID(std::nullopt);
    EXPECT_FALSE(f.reader().object("capture.lastArea"));
    EXPECT_FALSE(f.reader().object("watermark.autoPreset"));
}

TEST(Preferences, ChoosingGermanWritesTheLanguageOnceAndSwitchesFormatting)
{
    ShellFixture f;
    auto& p = f.start();
    QSignalSpy changed(f.localization.get(), &Localization::changed);

    p.setLanguage("de");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.reader().stringForKey("app.language"), "de");
    EXPECT_EQ(f.reader().stringArrayForKey("AppleLanguages"), std::vector<std::string>{"de"});
    EXPECT_EQ(f.localization->currentLanguage(), "de");
    EXPECT_EQ(localizedString(*f.localization, "%.2f", {1.5}), "1,50");
    EXPECT_EQ(localizedString(*f.localization, "100%%", {}), "100%");
    EXPECT_EQ(localizedString(*f.localization, "Language", {}), "Sprache");
    EXPECT_EQ(Preferences::HistoryStyle::shelf, Preferences::historyStyleFromRawValue("shelf"));

    // Choosing it again still notifies its observers but writes and posts nothing.
    const std::string before = testing::readFile(f.defaults.filePath());
    QSignalSpy languageSignal(&p, &Preferences::languageChanged);
    p.setLanguage("de");
    EXPECT_EQ(languageSignal.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(testing::readFile(f.defaults.filePath()), before);

    // A file that lost the desktop's list gets it back when the same
    // language is chosen again, without a change being announced.
    f.defaults.remove("AppleLanguages");
    p.setLanguage("de");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.reader().stringArrayForKey("AppleLanguages"), std::vector<std::string>{"de"});

    // Back to the system's language: the per-application list goes.
    p.setLanguage("");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(f.reader().stringForKey("app.language"), "");
    EXPECT_FALSE(f.reader().object("AppleLanguages"));
}

TEST(Preferences, TheSharedObjectsSwitchLanguageForL)
{
    QSignalSpy changed(&Localization::shared(), &Localization::changed);
    AppLanguage::setChosen(AppLanguage::german);
    EXPECT_EQ(AppLanguage::chosen(), AppLanguage::german);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(L("%.2f", 1.5), "1,50");
    EXPECT_EQ(L("100%%"), "100%");
    EXPECT_EQ(L("Copied %@ of %d", QString("zwei"), 3), "Copied zwei of 3");
    AppLanguage::setChosen(AppLanguage::german);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(UserDefaults("app.quillmere.Quillmere").stringArrayForKey("AppleLanguages"), std::vector<std::string>{"de"});
    AppLanguage::setChosen(AppLanguage::system);
    EXPECT_EQ(changed.count(), 2);
}

TEST(Preferences, TheCaptureFolderPrefersItsBookmarkThenItsPathThenTheDesktop)
{
    ShellFixture f;
    const auto chosen = f.dir.path() / "Shots";
    const auto other = f.dir.path() / "Other";
    std::filesystem::create_directories(chosen);
    std::filesystem::create_directories(other);

    auto& p = f.start();
    p.chooseCaptureFolder(chosen);
    EXPECT_EQ(p.captureFolder(), chosen);
    EXPECT_TRUE(f.reader().dataForKey("capture.folderBookmark"));
    p.setCaptureFolder(other);
    EXPECT_EQ(f.reader().stringForKey("capture.folder"), other.string());

    EXPECT_EQ(f.restart().captureFolder(), chosen) << "the bookmark wins over a path set directly";

    std::filesystem::remove(chosen);
    EXPECT_EQ(f.restart().captureFolder(), other) << "a vanished folder falls back to the stored path";

    f.restartedDefaults->remove("capture.folder");
    EXPECT_EQ(f.restart().captureFolder(), std::filesystem::path(std::getenv("XDG_DESKTOP_DIR")));

    // A folder that cannot be bookmarked is kept by its path alone.
    f.preferences->chooseCaptureFolder(f.dir.path() / "missing");
    EXPECT_FALSE(f.reader().object("capture.folderBookmark"));
}

TEST(Preferences, AFolderReplacedAtItsPathRenewsTheBookmark)
{
    ShellFixture f;
    const auto folder = f.dir.path() / "Shots";
    std::filesystem::create_directories(folder);
    f.start().chooseCaptureFolder(folder);
    const auto first = f.reader().dataForKey("capture.folderBookmark");

    // The old folder moves away rather than going, so its inode cannot be
    // handed to the new folder and make it look like the same one.
    std::filesystem::rename(folder, f.dir.path() / "Shots (old)");
    std::filesystem::create_directories(folder);
    EXPECT_EQ(f.restart().captureFolder(), folder);
    EXPECT_NE(f.reader().dataForKey("capture.folderBookmark"), first);
}

TEST(Preferences, DerivedValuesFollowTheirSettings)
{
    ShellFixture f;
    auto& p = f.start();
    const std::vector<std::pair<int, std::optional<double>>> retention{{0, std::nullopt}, {-5, std::nullopt}, {1, 86400.0}, {90, 7776000.0}};
    for (const auto& [days, seconds] : retention) {
        p.setRetentionDays(days);
        EXPECT_EQ(p.retentionInterval(), seconds) << days;
    }

    p.setWatermarkName("  Ada Lovelace \n");
    EXPECT_EQ(p.watermarkUserName(), "Ada Lovelace");
    p.setWatermarkName("   ");
    EXPECT_EQ(p.watermarkUserName().toStdString(), paths::userFullName());

    EXPECT_FALSE(p.autoWatermark());
    p.setWatermarkAlways(true);
    p.setWatermarkAutoID(Uuid::random());
    EXPECT_EQ(p.autoWatermark(), p.watermarkPresets().selected());
    p.setWatermarkAutoID(p.watermarkPresets().items()[1].id);
    EXPECT_EQ(p.autoWatermark(), p.watermarkPresets().items()[1]);
}

TEST(Preferences, FactoryWatermarksAndStyleTitlesFollowTheLanguage)
{
    ShellFixture f;
    f.defaults.setString("app.language", "de");
    auto& p = f.start();
    EXPECT_EQ(p.watermarkPresets().items()[0].name, "Signatur");
    EXPECT_EQ(p.watermarkPresets().items()[1].name, "Nur intern");
    EXPECT_FALSE(Preferences::historyStyleFromRawValue("Window"));
}

} // namespace
} // namespace quillmere

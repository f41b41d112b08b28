#include "SuiteFixture.h"

#include "app/base/Localization.h"
#include "app/selftest/LanguageSuites.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace quillmere {
namespace {

using testing::LineRecorder;

// The preferences domain of someone who chose the language (empty: the system's).
struct LanguageFixture : testing::ShellFixture {
    LineRecorder recorder;
    std::optional<Bundle> bundle = Bundle::open(QUILLMERE_BUNDLE_DIR);

    // A hand-written settings file may hold the language without the
    // desktop's list.
    explicit LanguageFixture(const std::string& language, bool desktopList = true)
    {
        if (!language.empty()) {
            defaults.setString("app.language", language);
            if (desktopList)
                defaults.set("AppleLanguages", PropertyValue(PropertyValue::Array{PropertyValue(language)}));
        }
        testing::seedUser(start());
    }

    // The same over another copy of the bundle.
    void useBundle(const std::filesystem::path& root)
    {
        preferences.reset();
        bundle = Bundle::open(root);
        localization = std::make_unique<Localization>(defaults, *bundle);
        start();
    }

    SelfTest::LanguageRig rig()
    {
        SelfTest::LanguageRig rig = SelfTest::LanguageRig::shipped({recorder.sinks(), {}, {}});
        rig.preferences = preferences.get();
        rig.localization = localization.get();
        rig.bundle = [this] { return *bundle; };
        return rig;
    }
};

TEST(LanguageSuites, EachInterfaceLanguageReachesTheTexts)
{
    struct Case {
        std::string language;
        std::vector<std::string> lines;
    };
    const std::string carried = " (of [\"de\", \"en\", \"ja\", \"zh-Hans\"])";
    const std::string pin = "PASS  the screenshot's Pin has its own translation";
    const std::vector<Case> cases{
        {"en",
         {"INFO  interface language: en" + carried, "PASS  the app carries its Chinese, Japanese and German translations",
          "PASS  in English the text is the English itself",
          "PASS  a word with two meanings still reads plainly in English", pin}},
        {"de",
         {"INFO  interface language: de" + carried, "PASS  the app carries its Chinese, Japanese and German translations",
          "PASS  menus and messages are in German (3 private Angaben ausgeblendet)", pin}},
        {"ja",
         {"INFO  interface language: ja" + carried, "PASS  the app carries its Chinese, Japanese and German translations",
          "PASS  menus and messages are in Japanese (3 件の個人情報を隠しました)", pin}},
        {"zh-Hans",
         {"INFO  interface language: zh-Hans" + carried, "PASS  the app carries its Chinese, Japanese and German translations",
          "PASS  menus and shortcuts are in Chinese", "PASS  messages with numbers are filled in (已隐藏 3 处隐私信息)",
          "PASS  tools and filters are in Chinese", pin}},
    };
    for (const Case& c : cases) {
        LanguageFixture f(c.language);
        SelfTest::languages(f.rig());
        EXPECT_EQ(f.recorder.lines, c.lines) << c.language << "\n" << f.recorder.all();
    }
}

TEST(LanguageSuites, ChoosingALanguageSwitchesAtOnceAndIsPutBack)
{
    for (const std::string language : {"", "en", "de", "ja", "zh-Hans"}) {
        LanguageFixture f(language);
        const testing::Untouched before(f.dir.path());
        SelfTest::languageChoice(f.rig());
        EXPECT_TRUE(f.recorder.failures().empty()) << language << "\n" << f.recorder.all();
        EXPECT_EQ(f.recorder.starting("PASS  ").size(), 5u) << language << "\n" << f.recorder.all();
        EXPECT_TRUE(before.same()) << language << ": language and AppleLanguages as they were";
        EXPECT_EQ(f.localization->currentLanguage(), language);
    }
}

TEST(LanguageSuites, AChosenLanguageWithoutTheDesktopsListIsStillTheInterfaceLanguage)
{
    LanguageFixture f("de", false);
    const testing::Untouched before(f.dir.path());
    SelfTest::languages(f.rig());
    SelfTest::languageChoice(f.rig());
    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_EQ(f.recorder.lines.front().rfind("INFO  interface language: de ", 0), 0u) << f.recorder.all();
    EXPECT_TRUE(before.same()) << "the list the suite wrote is taken away again";
}

TEST(LanguageSuites, AMissingGermanStringFailsTheGermanChecks)
{
    // A copy of the bundle whose German tables lack "Capture Area".
    testing::TempDir copy;
    const auto root = copy.path() / "Quillmere.app";
    std::filesystem::copy(QUILLMERE_BUNDLE_DIR, root, std::filesystem::copy_options::recursive);
    const auto hotKeys = root / "Contents/Resources/de.lproj/HotKeys.strings";
    const std::string text = testing::readFile(hotKeys);
    std::ofstream(hotKeys, std::ios::trunc) << std::regex_replace(text, std::regex("\"Capture Area\" = [^\n]*\n"), "");

    LanguageFixture german("de");
    german.useBundle(root);
    SelfTest::languages(german.rig());
    EXPECT_EQ(german.recorder.failures(),
              std::vector<std::string>{"FAIL  menus and messages are in German (3 private Angaben ausgeblendet)"});

    LanguageFixture system("");
    system.useBundle(root);
    const testing::Untouched before(system.dir.path());
    SelfTest::languageChoice(system.rig());
    EXPECT_EQ(system.recorder.failures(), std::vector<std::string>{"FAIL  choosing German: menus and messages switch at once"});
    EXPECT_TRUE(before.same());
}

TEST(LanguageSuites, AMissingTranslationKeyFailsInsteadOfBeingSkipped)
{
    // A copy of the bundle without the English "Pin (screenshot)" and the Chinese "Images".
    testing::TempDir copy;
    const auto root = copy.path() / "Quillmere.app";
    std::filesystem::copy(QUILLMERE_BUNDLE_DIR, root, std::filesystem::copy_options::recursive);
    const auto drop = [](const std::filesystem::path& table, const char* key) {
        const std::string text = testing::readFile(table);
        const std::string lines = std::regex_replace(text, std::regex("\"" + std::string(key) + "\" = [^\n]*\n"), "");
        ASSERT_NE(lines, text) << key;
        std::ofstream(table, std::ios::trunc) << lines;
    };
    drop(root / "Contents/Resources/en.lproj/Preview.strings", "Pin \\(screenshot\\)");
    drop(root / "Contents/Resources/zh-Hans.lproj/HistoryPanel.strings", "Images");

    LanguageFixture english("en");
    english.useBundle(root);
    SelfTest::languages(english.rig());
    EXPECT_EQ(english.recorder.failures(),
              (std::vector<std::string>{"FAIL  a word with two meanings still reads plainly in English",
                                        "FAIL  the screenshot's Pin has its own translation"}))
        << english.recorder.all();
    LanguageFixture chinese("zh-Hans");
    chinese.useBundle(root);
    SelfTest::languages(chinese.rig());
    EXPECT_EQ(chinese.recorder.failures(), std::vector<std::string>{"FAIL  tools and filters are in Chinese"})
        << chinese.recorder.all();
    EXPECT_TRUE(english.recorder.starting("SKIP  ").empty() && chinese.recorder.starting("SKIP  ").empty());
}

} // namespace
} // namespace quillmere

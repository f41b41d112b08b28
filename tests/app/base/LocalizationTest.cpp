#include "app/base/AppLanguage.h"
#include "app/base/L.h"
#include "app/base/LanguagePicker.h"
#include "app/base/Localization.h"
#include "app/base/QuillmereLocale.h"
#include "tests/app/base/ShellFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillmere {
namespace {

using testing::ShellFixture;
using testing::TempDir;

TEST(Localization, TheLanguageComesFromTheDomainOnceAndLooksUpItsTables)
{
    ShellFixture f;
    EXPECT_EQ(f.localization->currentLanguage(), "");
    f.defaults.setString("app.language", "ja");
    EXPECT_EQ(f.localization->currentLanguage(), "") << "read once, on first use";

    auto fresh = ShellFixture::makeLocalization(f.defaults);
    EXPECT_EQ(fresh->currentLanguage(), "ja");
    EXPECT_EQ(localizedString(*fresh, "Language", {}), "言語");
    EXPECT_EQ(localizedString(*fresh, "No entry for this", {}), "No entry for this");
    EXPECT_EQ(localizedString(*fresh, "Delay: %ld s", {3L}), "Delay: 3 s");
}

TEST(Localization, OneLanguageIsCachedAndUnknownCodesUseTheMainBundle)
{
    ShellFixture f;
    const auto german = f.localization->bundle("de");
    EXPECT_EQ(f.localization->bundle("de"), german) << "the same tables without a second search";
    EXPECT_EQ(german->lookup("Language"), "Sprache");
    const auto japanese = f.localization->bundle("ja");
    EXPECT_NE(japanese, german);
    EXPECT_NE(f.localization->bundle("de"), german) << "the cache holds one entry";

    // No folder for French, or a name that would leave the bundle: the main
    // bundle's choice for the system's languages (English here).
    EXPECT_EQ(f.localization->bundle("fr")->lookup("Language"), "Language");
    EXPECT_EQ(f.localization->bundle("../Resources/de")->lookup("Language"), "Language");
}

TEST(Localization, ALanguageFolderThatIsAFileFallsBackToTheMainBundlesChoice)
{
    TempDir bundleDir;
    std::filesystem::create_directories(bundleDir.path() / "en.lproj");
    std::filesystem::create_directories(bundleDir.path() / "de.lproj");
    std::ofstream(bundleDir.path() / "de.lproj" / "Shell.strings") << "\"Language\" = \"Sprache\";\n";
    std::ofstream(bundleDir.path() / "fr.lproj") << "not a folder";

    TempDir domain;
    UserDefaults defaults("app.quillmere.Quillmere", domain.path());
    defaults.set("AppleLanguages", PropertyValue(PropertyValue::Array{PropertyValue("de")}));
    Localization localization(defaults, *Bundle::open(bundleDir.path()));
    EXPECT_EQ(localization.bundle("fr")->lookup("Language"), "Sprache");
}

TEST(Localization, AnUnknownStoredCodeFormatsWithItsLocaleButShowsTheSystemsTables)
{
    ShellFixture f;
    f.defaults.setString("app.language", "fr");
    auto& p = f.start();
    EXPECT_EQ(AppLanguage::chosen(p), AppLanguage::system);
    EXPECT_EQ(localizedString(*f.localization, "%.1f", {2.5}), "2,5");
    EXPECT_EQ(localizedString(*f.localization, "Language", {}), "Language");
}

TEST(AppLanguage, RawValuesAreExactAndShowingIsNeverSystem)
{
    EXPECT_EQ(AppLanguage::fromRawValue("de"), AppLanguage::german);
    EXPECT_EQ(AppLanguage::fromRawValue(""), AppLanguage::system);
    EXPECT_FALSE(AppLanguage::fromRawValue("EN"));
    EXPECT_EQ(AppLanguage(AppLanguage::chinese).title(), "简体中文");

    ShellFixture f;
    auto& p = f.start();
    AppLanguage::setChosen(p, AppLanguage::japanese);
    EXPECT_EQ(AppLanguage::showing(p, *f.localization), AppLanguage::japanese);

    const std::vector<std::pair<std::string, AppLanguage>> system{
        {"zh-Hans", AppLanguage::chinese}, {"de-AT", AppLanguage::german}, {"pt", AppLanguage::english}, {"zh-TW", AppLanguage::english}};
    AppLanguage::setChosen(p, AppLanguage::system);
    for (const auto& [preferred, expected] : system) {
        f.defaults.set("AppleLanguages", PropertyValue(PropertyValue::Array{PropertyValue(preferred)}));
        EXPECT_EQ(AppLanguage::showing(p, *f.localization), expected) << preferred;
    }
}

TEST(LanguagePicker, ChoosingARowSwitchesTheLanguageAndEveryFollowingWindow)
{
    ShellFixture f;
    auto& p = f.start();
    QSignalSpy changed(f.localization.get(), &Localization::changed);

    QWidget window;
    int retitles = 0;
    QuillmereLocale::apply(&window, *f.localization, [&] {
        ++retitles;
        window.setWindowTitle(localizedString(*f.localization, "Language", {}));
    });
    LanguagePicker picker(p, &window);
    auto* combo = picker.comboBox();
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemText(4), "Deutsch");

    combo->setCurrentIndex(4);
    emit combo->activated(4);
    EXPECT_EQ(p.language(), "de");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(retitles, 1);
    EXPECT_EQ(window.windowTitle(), "Sprache");
    EXPECT_EQ(window.locale().language(), QLocale::German);

    // An unknown stored code shows no selection.
    p.setLanguage("fr");
    QTest::qWait(0);
    EXPECT_EQ(combo->currentIndex(), -1);
}

} // namespace
} // namespace quillmere

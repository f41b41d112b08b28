#include "platform/foundation/Bundle.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace quillmere {
namespace {

using testing::TempDir;

const std::filesystem::path kBuiltBundle = QUILLMERE_BUNDLE_DIR;

TEST(Bundle, TheBuiltBundleCarriesItsIdentityAndFeedbackAddresses)
{
    const auto bundle = Bundle::containingExecutable(kBuiltBundle / "Contents/MacOS/quillmere-mcp");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundlePath(), kBuiltBundle);
    EXPECT_EQ(bundle->identifier(), "app.quillmere.Quillmere");
    EXPECT_EQ(bundle->infoString("CFBundleName"), "Quillmere");
    EXPECT_TRUE(bundle->infoString("CFBundleShortVersionString"));
    EXPECT_TRUE(bundle->infoString("CFBundleVersion"));
    EXPECT_TRUE(bundle->infoString("QuillmereFeedbackAPIURL").value_or("").starts_with("https://"));
    EXPECT_TRUE(bundle->infoString("QuillmereFeedbackURL").value_or("").starts_with("mailto:"));
    EXPECT_EQ(bundle->localizations(), (std::vector<std::string>{"de", "en", "ja", "zh-Hans"}));
    EXPECT_TRUE(bundle->pathForResource("de", "lproj"));

    const auto types = bundle->infoValue("UTExportedTypeDeclarations");
    ASSERT_TRUE(types && types->is<PropertyValue::Array>());
    std::vector<std::string> identifiers;
    for (const auto& type : *types->get<PropertyValue::Array>())
        identifiers.push_back(*type.get<PropertyValue::Dictionary>()->at("UTTypeIdentifier").get<std::string>());
    EXPECT_EQ(identifiers, (std::vector<std::string>{"app.quillmere.config", "app.quillmere.annotation"}));
}

TEST(Bundle, EveryLanguageOfTheBuiltBundleHasTheSameKeys)
{
    const auto bundle = Bundle::open(kBuiltBundle);
    ASSERT_TRUE(bundle);
    const auto english = bundle->strings("en");
    // A key may carry a note in parentheses that English does not show.
    const auto withoutNote = [](const std::string& key) {
        const auto note = key.rfind(" (");
        return note != std::string::npos && key.ends_with(")") ? key.substr(0, note) : key;
    };
    // Keys written with the first desktop's glyphs and words, or asking for its
    // Accessibility permission, stay stable for stored tables; their shown
    // English says what is true on this desktop instead.
    const auto speaksAnotherDesktop = [](const std::string& key) {
        for (const char* mark : {"\u2318", "\u2325", "\u21E7", "\u2303", "\u23CE", "Mac", "macOS", "Finder", "Application Support",
                                 "Allow Accessibility"})
            if (key.find(mark) != std::string::npos)
                return true;
        return false;
    };
    for (const auto& [key, value] : english.entries())
        EXPECT_TRUE(value == key || value == withoutNote(key) || speaksAnotherDesktop(key))
            << "English is its own key: " << key;
    for (const char* language : {"zh-Hans", "ja", "de"}) {
        const auto table = bundle->strings(language);
        for (const auto& [key, value] : english.entries())
            EXPECT_TRUE(table.find(key)) << language << " lacks \"" << key << "\"";
        EXPECT_EQ(table.size(), english.size()) << language;
    }
}

TEST(Bundle, ResourceNamesCannotLeaveTheResourcesFolder)
{
    const auto bundle = Bundle::open(kBuiltBundle);
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->pathForResource("../Resources/de", "lproj"));
    EXPECT_FALSE(bundle->pathForResource("", "lproj"));
    EXPECT_FALSE(bundle->pathForResource("fr", "lproj"));
    EXPECT_TRUE(bundle->strings("fr").entries().empty());
}

TEST(Bundle, OneNamedTableReadsThatFileAlone)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "Contents/Resources/de.lproj");
    std::ofstream(dir.path() / "Contents/Resources/de.lproj/Mcp.strings") << "\"Parse error\" = \"Analysefehler\";\n";
    std::ofstream(dir.path() / "Contents/Resources/de.lproj/Other.strings") << "\"Copy\" = \"Kopieren\";\n";
    std::ofstream(dir.path() / "Contents/Resources/Secret.strings") << "\"Copy\" = \"leaked\";\n";
    std::ofstream(dir.path() / "Contents/Info.plist") << "<plist version=\"1.0\"><dict/></plist>";
    const auto bundle = Bundle::open(dir.path());
    ASSERT_TRUE(bundle);

    const auto table = bundle->strings("de", "Mcp");
    EXPECT_EQ(table.lookup("Parse error"), "Analysefehler");
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(bundle->strings("de").size(), 2u);
    for (const char* name : {"Missing", "../Secret", ".hidden", ""})
        EXPECT_EQ(bundle->strings("de", name).size(), 0u) << name;
    EXPECT_EQ(bundle->strings("fr", "Mcp").size(), 0u);
}

TEST(Bundle, AFolderThatIsNoBundleOpensWithoutInformation)
{
    TempDir dir;
    const auto plain = Bundle::open(dir.path());
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->infoDictionary());
    EXPECT_FALSE(plain->identifier());
    EXPECT_FALSE(Bundle::open(dir.path() / "missing"));
}

TEST(Bundle, PreferredLocalizationsMatchLanguageAndScript)
{
    const auto bundle = Bundle::open(kBuiltBundle);
    ASSERT_TRUE(bundle);
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"de-AT"}, "de"},
        {{"zh-CN"}, "zh-Hans"},
        {{"zh-Hans-CN"}, "zh-Hans"},
        {{"zh-TW"}, "en"},
        {{"pt-BR", "ja-JP"}, "ja"},
        {{"fr"}, "en"},
        {{}, "en"},
    };
    for (const auto& [preferred, expected] : cases)
        EXPECT_EQ(bundle->preferredLocalizations(preferred).front(), expected) << ::testing::PrintToString(preferred);
}

TEST(Bundle, SystemLanguagesComeFromTheLocaleVariables)
{
    ::setenv("LANGUAGE", "ja:de", 1);
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(systemPreferredLanguages(), (std::vector<std::string>{"ja", "de", "fr-FR"}));
    ::setenv("LANG", "C", 1);
    EXPECT_TRUE(systemPreferredLanguages().empty()) << "LANGUAGE is ignored under the C locale";
    ::unsetenv("LANGUAGE");
    ::unsetenv("LANG");
}

} // namespace
} // namespace quillmere

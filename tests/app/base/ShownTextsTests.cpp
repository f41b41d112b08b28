#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>

// What the string tables show a user of this desktop: no other system's
// names and no other system's key glyphs, in any language.

namespace quillmere {
namespace {

constexpr const char* kLanguages[] = {"en", "de", "ja", "zh-Hans"};

// Keys whose values still name the other system, each because the app never
// shows it here.
const std::map<std::string, std::string>& keysThatStay()
{
    static const std::map<std::string, std::string> keys = {
        {"macOS permissions do not transfer. In System Settings › Privacy & Security, allow Quillmere under Screen "
         "& System Audio Recording and Accessibility. Then reopen Quillmere.",
         "the alert after the earlier app's data moved: permissions come with the session here, so a move asks for "
         "none"},
        {"Install the English and Simplified Chinese translation languages in System Settings first.",
         "no settings here install translation languages; a pair that is not installed reads \"Translation is not "
         "available on this system\""},
        {"Open System Settings",
         "the capture alert's button: there are no privacy settings to open, the alert says what to do instead"},
        {"Copies from iPhone and other Macs",
         "the switch for copies from other devices: none reach this desktop's clipboard, so it is not shown"},
        {"Spotlight (S)", "the editor's tool that lights one part of a picture, named like the others; no search"},
    };
    return keys;
}

// Names of the other system, as the four languages write them.
const std::regex& otherSystem()
{
    static const std::regex names(
        "\\bmac(os|s)?\\b|finder|spotlight|iphone|system settings|systemeinstellungen|\xE8\xAE\xBF\xE8\xBE\xBE" // 访达
        "|\xE7\xB3\xBB\xE7\xBB\x9F\xE8\xAE\xBE\xE7\xBD\xAE"                                     // 系统设置
        "|\xE3\x82\xB7\xE3\x82\xB9\xE3\x83\x86\xE3\x83\xA0\xE8\xA8\xAD\xE5\xAE\x9A",            // システム設定
        std::regex::icase | std::regex::ECMAScript);
    return names;
}

// The other system's modifier and key glyphs: chords here read "Ctrl+V".
const std::regex& otherGlyphs()
{
    static const std::regex glyphs("\xE2\x8C\x98|\xE2\x8C\xA5|\xE2\x8C\x83|\xE2\x87\xA7|\xE2\x8C\xAB|\xE2\x8C\xA6|"
                                   "\xE2\x8F\x8E|\xE2\x87\xA5"); // ⌘ ⌥ ⌃ ⇧ ⌫ ⌦ ⏎ ⇥
    return glyphs;
}

StringTable tables(const char* language)
{
    const auto bundle = Bundle::open(QUILLMERE_BUNDLE_DIR);
    EXPECT_TRUE(bundle);
    return bundle ? bundle->strings(language) : StringTable();
}

TEST(ShownTexts, NoValueNamesTheOtherSystemOrItsKeyGlyphs)
{
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const StringTable table = tables(language);
        ASSERT_GT(table.size(), 500u) << "the language's tables are there";
        for (const auto& [key, value] : table.entries()) {
            if (keysThatStay().contains(key))
                continue;
            EXPECT_FALSE(std::regex_search(value, otherSystem())) << key << "\n  shows: " << value;
            EXPECT_FALSE(std::regex_search(value, otherGlyphs())) << key << "\n  shows: " << value;
        }
    }
}

TEST(ShownTexts, EveryKeyThatStaysIsInEveryLanguage)
{
    // A key renamed or gone would leave its exception behind unnoticed.
    for (const char* language : kLanguages)
        for (const auto& [key, reason] : keysThatStay())
            EXPECT_TRUE(tables(language).find(key)) << language << ": " << key << " (" << reason << ")";
}

TEST(ShownTexts, EveryRequestForAccessibilitySaysWhatToDoHere)
{
    // There is no permission to grant on this desktop: what keys, clicks
    // and grabs need is an Xorg session, and each text that asked for the
    // permission says so instead, none sends the user to a list to edit.
    const char* requests[] = {
        "Allow Accessibility so ⌘V can paste the stack",
        "Allow Accessibility for Quillmere to click menu bar items",
        "Allow Accessibility to see what each item is. Already on? Remove Quillmere from the list and add it again",
    };
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const StringTable table = tables(language);
        for (const char* key : requests) {
            const auto value = table.find(key);
            ASSERT_TRUE(value) << key;
            EXPECT_NE(value->find("Xorg"), std::string::npos) << key << "\n  shows: " << *value;
        }
        for (const auto& [key, value] : table.entries())
            if (key.starts_with("Allow Accessibility"))
                EXPECT_TRUE(std::ranges::find(requests, key, [](const char* k) { return std::string_view(k); }) != std::end(requests))
                    << "a request not looked at: " << key;
    }
}

TEST(ShownTexts, GermanChordsUseTheGermanKeyNames)
{
    // "Strg" and "Umschalt", as the German desktop writes them.
    const std::regex english("\\bCtrl\\+|\\bShift\\+|\\+Shift\\b");
    const StringTable german = tables("de");
    ASSERT_GT(german.size(), 500u);
    for (const auto& [key, value] : german.entries())
        EXPECT_FALSE(std::regex_search(value, english)) << key << "\n  shows: " << value;
}

} // namespace
} // namespace quillmere

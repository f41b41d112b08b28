#include "app/base/Shortcut.h"
#include "app/base/ShortcutAction.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace desktop;

struct DefaultRow {
    ShortcutAction action;
    const char* rawValue;
    const char* title;
    int keyCode;
    const char* shown;
};

TEST(ShortcutAction, DefaultsTable)
{
    const DefaultRow rows[] = {
        {ShortcutAction::clipboardHistory, "clipboardHistory", "Open Clipboard History", 8, "⌥C"},
        {ShortcutAction::captureArea, "captureArea", "Capture Area", 21, "⌥⇧⌘4"},
        {ShortcutAction::captureWindow, "captureWindow", "Capture Window", 23, "⌥⇧⌘5"},
        {ShortcutAction::captureFullscreen, "captureFullscreen", "Capture Fullscreen", 20, "⌥⇧⌘3"},
        {ShortcutAction::captureText, "captureText", "Capture Text", 17, "⌥⇧⌘T"},
        {ShortcutAction::captureScrolling, "captureScrolling", "Scrolling Capture", 22, "⌥⇧⌘6"},
        {ShortcutAction::captureLastArea, "captureLastArea", "Capture Last Area", 26, "⌥⇧⌘7"},
        {ShortcutAction::captureDelayed, "captureDelayed", "Capture After Delay", 2, "⌥⇧⌘D"},
        {ShortcutAction::recordScreen, "recordScreen", "Record Screen", 28, "⌥⇧⌘8"},
        {ShortcutAction::recordGIF, "recordGIF", "Record GIF", 25, "⌥⇧⌘9"},
        {ShortcutAction::searchMenuBar, "searchMenuBar", "Search Menu Bar", 46, "⌥⇧⌘M"},
        {ShortcutAction::hiddenMenuBarItems, "hiddenMenuBarItems", "Show Hidden Menu Bar Items", 4, "⌥⇧⌘H"},
        {ShortcutAction::pasteStack, "pasteStack", "Paste Stack", 9, "⌥⇧⌘V"},
    };
    ASSERT_EQ(shortcut_action::available().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const DefaultRow& row = rows[i];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(shortcut_action::available()[i], row.action);
        EXPECT_EQ(shortcut_action::rawValue(row.action), row.rawValue);
        EXPECT_EQ(shortcut_action::fromRawValue(row.rawValue), row.action);
        EXPECT_EQ(shortcut_action::englishTitle(row.action), row.title);
        EXPECT_EQ(shortcut_action::defaultsKey(row.action), std::string("shortcut.") + row.rawValue);
        const Shortcut chord = shortcut_action::defaultShortcut(row.action);
        EXPECT_EQ(chord.keyCode, row.keyCode);
        EXPECT_EQ(chord.modifiers, row.action == ShortcutAction::clipboardHistory ? 0x80000u : 0x1A0000u);
        EXPECT_EQ(chord.display("Space"), row.shown);
        // The default key is what that ANSI key types.
        EXPECT_EQ(KeyboardLayout::usANSI().translate(chord.keyCode), chord.key);
    }
    EXPECT_FALSE(shortcut_action::fromRawValue("ClipboardHistory"));
    EXPECT_FALSE(shortcut_action::fromRawValue(""));
}

TEST(Shortcut, DisplayAndCarbonModifiers)
{
    struct Row {
        ModifierFlags modifiers;
        const char* key;
        const char* shown;
        std::uint32_t carbon;
    };
    const Row rows[] = {
        {modifier::control | modifier::option | modifier::shift | modifier::command, "k", "⌃⌥⇧⌘K", 0x1B00},
        {modifier::option, "c", "⌥C", 0x800},
        {modifier::command, " ", "⌘Space", 0x100},
        {modifier::option | modifier::shift | modifier::command, "4", "⌥⇧⌘4", 0xB00},
        {modifier::control | modifier::command, "a", "⌃⌘A", 0x1100},
        // Keys of other layouts upper-case too.
        {modifier::option | modifier::command, "ö", "⌥⌘Ö", 0x900},
        {modifier::command, "é", "⌘É", 0x100},
        // Caps lock and the function key play no part.
        {modifier::capsLock | modifier::function | modifier::shift, "=", "⇧=", 0x200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        const Shortcut chord{0, row.modifiers, row.key};
        EXPECT_EQ(chord.display("Space"), row.shown);
        EXPECT_EQ(chord.carbonModifiers(), row.carbon);
    }
    EXPECT_EQ(modifier::option | modifier::shift | modifier::command, 1703936u);
}

class StoredShortcut : public ::testing::Test {
protected:
    testing::TempDir folder;
    UserDefaults defaults{"app.quillmere.Quillmere", folder.path()};
};

TEST_F(StoredShortcut, NotSetTurnedOffAndSet)
{
    const std::string key = "shortcut.pasteStack";
    EXPECT_EQ(Shortcut::saved(defaults, key), std::nullopt);

    Shortcut::save(defaults, std::nullopt, key);
    ASSERT_TRUE(Shortcut::saved(defaults, key).has_value());
    EXPECT_EQ(*Shortcut::saved(defaults, key), std::nullopt);
    EXPECT_EQ(*defaults.object(key), PropertyValue(PropertyValue::Dictionary{}));

    const Shortcut chord{0, modifier::control, "a"};
    Shortcut::save(defaults, chord, key);
    EXPECT_EQ(Shortcut::saved(defaults, key), std::optional<std::optional<Shortcut>>(chord));
    const PropertyValue::Dictionary stored = *defaults.dictionaryForKey(key);
    EXPECT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored.at("keyCode"), PropertyValue(std::int64_t{0}));
    EXPECT_EQ(stored.at("modifiers"), PropertyValue(std::int64_t{0x40000}));
    EXPECT_EQ(stored.at("key"), PropertyValue("a"));

    // Survives a fresh read of the file.
    UserDefaults reread{"app.quillmere.Quillmere", folder.path()};
    EXPECT_EQ(Shortcut::saved(reread, key), std::optional<std::optional<Shortcut>>(chord));
}

TEST_F(StoredShortcut, ReadingRules)
{
    using Dictionary = PropertyValue::Dictionary;
    struct Row {
        const char* name;
        PropertyValue value;
        std::optional<std::optional<Shortcut>> expected;
    };
    const auto off = std::optional<std::optional<Shortcut>>(std::optional<Shortcut>{});
    const auto chord = [](int code, ModifierFlags flags, const char* key) {
        return std::optional<std::optional<Shortcut>>(Shortcut{code, flags, key});
    };
    const Row rows[] = {
        {"a string is not set", PropertyValue("⌥⇧⌘V"), std::nullopt},
        {"a number is not set", PropertyValue(std::int64_t{9}), std::nullopt},
        {"negative modifiers", PropertyValue(Dictionary{{"keyCode", 9}, {"modifiers", -1}, {"key", "v"}}), off},
        {"missing key", PropertyValue(Dictionary{{"keyCode", 9}, {"modifiers", 0x100000}}), off},
        {"key code as text", PropertyValue(Dictionary{{"keyCode", "9"}, {"modifiers", 0x100000}, {"key", "v"}}), off},
        {"key of another type", PropertyValue(Dictionary{{"keyCode", 9}, {"modifiers", 0x100000}, {"key", 1}}), off},
        {"whole real numbers", PropertyValue(Dictionary{{"keyCode", 9.0}, {"modifiers", 1048576.0}, {"key", "v"}}),
            chord(9, modifier::command, "v")},
        {"fractional key code", PropertyValue(Dictionary{{"keyCode", 9.5}, {"modifiers", 0}, {"key", "v"}}), off},
        {"extra keys are ignored",
            PropertyValue(Dictionary{{"keyCode", 40}, {"modifiers", 0x40000}, {"key", "k"}, {"note", "x"}}),
            chord(40, modifier::control, "k")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        defaults.set("shortcut.captureArea", row.value);
        EXPECT_EQ(Shortcut::saved(defaults, "shortcut.captureArea"), row.expected);
    }
}

TEST(Shortcut, KeyCodeTypingACharacter)
{
    EXPECT_EQ(Shortcut::keyCodeTyping("v", &KeyboardLayout::usANSI()), 9);
    EXPECT_EQ(Shortcut::keyCodeTyping("a", &KeyboardLayout::usANSI()), 0);
    EXPECT_EQ(Shortcut::keyCodeTyping("/", &KeyboardLayout::usANSI()), keycode::slash);
    EXPECT_EQ(Shortcut::keyCodeTyping("v", nullptr), std::nullopt);
    EXPECT_EQ(Shortcut::keyCodeTyping("é", &KeyboardLayout::usANSI()), std::nullopt);
    // A layout that puts "v" elsewhere is followed.
    const KeyboardLayout swapped({{keycode::b, {"v", "V"}}, {keycode::v, {"b", "B"}}});
    EXPECT_EQ(Shortcut::keyCodeTyping("v", &swapped), keycode::b);
}

} // namespace
} // namespace quillmere

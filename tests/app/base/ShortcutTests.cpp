#include "app/base/Shortcut.h"
#include "app/base/ShortcutAction.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/foundation/Bundle.h"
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
        {ShortcutAction::clipboardHistory, "clipboardHistory", "Open Clipboard History", 8, "Alt+C"},
        {ShortcutAction::captureArea, "captureArea", "Capture Area", 21, "Ctrl+Alt+Shift+4"},
        {ShortcutAction::captureWindow, "captureWindow", "Capture Window", 23, "Ctrl+Alt+Shift+5"},
        {ShortcutAction::captureFullscreen, "captureFullscreen", "Capture Fullscreen", 20, "Ctrl+Alt+Shift+3"},
        {ShortcutAction::captureText, "captureText", "Capture Text", 17, "Ctrl+Alt+Shift+T"},
        {ShortcutAction::captureScrolling, "captureScrolling", "Scrolling Capture", 22, "Ctrl+Alt+Shift+6"},
        {ShortcutAction::captureLastArea, "captureLastArea", "Capture Last Area", 26, "Ctrl+Alt+Shift+7"},
        {ShortcutAction::captureDelayed, "captureDelayed", "Capture After Delay", 2, "Ctrl+Alt+Shift+D"},
        {ShortcutAction::recordScreen, "recordScreen", "Record Screen", 28, "Ctrl+Alt+Shift+8"},
        {ShortcutAction::recordGIF, "recordGIF", "Record GIF", 25, "Ctrl+Alt+Shift+9"},
        {ShortcutAction::searchMenuBar, "searchMenuBar", "Search Menu Bar", 46, "Ctrl+Alt+Shift+M"},
        {ShortcutAction::hiddenMenuBarItems, "hiddenMenuBarItems", "Show Hidden Menu Bar Items", 4, "Ctrl+Alt+Shift+H"},
        {ShortcutAction::pasteStack, "pasteStack", "Paste Stack", 9, "Ctrl+Alt+Shift+V"},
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
        EXPECT_EQ(chord.display(chord_text::english), row.shown);
        // The default key is what that ANSI key types.
        EXPECT_EQ(KeyboardLayout::usANSI().translate(chord.keyCode), chord.key);
    }
    EXPECT_FALSE(shortcut_action::fromRawValue("ClipboardHistory"));
    EXPECT_FALSE(shortcut_action::fromRawValue(""));
}

TEST(Shortcut, DisplayAndCarbonModifiers)
{
    struct Row {
        int keyCode;
        ModifierFlags modifiers;
        const char* key;
        const char* shown;
        std::uint32_t carbon;
    };
    // Linux order and names: Ctrl (Command), Alt (Option), Shift, Super (Control).
    const Row rows[] = {
        {keycode::k, modifier::control | modifier::option | modifier::shift | modifier::command, "k",
         "Ctrl+Alt+Shift+Super+K", 0x1B00},
        {keycode::c, modifier::option, "c", "Alt+C", 0x800},
        {keycode::space, modifier::command, " ", "Ctrl+Space", 0x100},
        {keycode::digit4, modifier::option | modifier::shift | modifier::command, "4", "Ctrl+Alt+Shift+4", 0xB00},
        {keycode::a, modifier::control | modifier::command, "a", "Ctrl+Super+A", 0x1100},
        // Keys of other layouts upper-case too.
        {keycode::semicolon, modifier::option | modifier::command, "ö", "Ctrl+Alt+Ö", 0x900},
        {keycode::digit2, modifier::command, "é", "Ctrl+É", 0x100},
        {keycode::equal, modifier::command, "+", "Ctrl++", 0x100},
        // Caps lock and the function key play no part.
        {keycode::equal, modifier::capsLock | modifier::function | modifier::shift, "=", "Shift+=", 0x200},
        // Keys that type nothing readable go by their names.
        {keycode::deleteKey, modifier::command, "\x7f", "Ctrl+Backspace", 0x100},
        {keycode::forwardDelete, 0, "\x7f", "Del", 0},
        {keycode::escape, modifier::command, "\x1b", "Ctrl+Esc", 0x100},
        {keycode::returnKey, modifier::shift, "\r", "Shift+Return", 0x200},
        {keycode::leftArrow, modifier::option, "", "Alt+Left", 0x800},
        {keycode::f5, modifier::control, "", "Super+F5", 0x1000},
        {keycode::tab, 0, "\t", "Tab", 0},
        // Only the character is known: a space is still the space bar.
        {-1, modifier::option, " ", "Alt+Space", 0x800},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        const Shortcut chord{row.keyCode, row.modifiers, row.key};
        EXPECT_EQ(chord.display(chord_text::english), row.shown);
        EXPECT_EQ(chord.carbonModifiers(), row.carbon);
    }
    EXPECT_EQ(modifier::option | modifier::shift | modifier::command, 1703936u);
}

TEST(Shortcut, KeyAndModifierNamesAreTranslatedAsTheDesktopTranslatesThem)
{
    const auto bundle = Bundle::open(QUILLMERE_BUNDLE_DIR);
    ASSERT_TRUE(bundle);
    struct Row {
        const char* language;
        Shortcut chord;
        const char* shown;
    };
    const Row rows[] = {
        {"de", {keycode::digit4, modifier::option | modifier::shift | modifier::command, "4"}, "Strg+Alt+Umschalt+4"},
        {"de", {keycode::deleteKey, modifier::command, "\x7f"}, "Strg+Rücktaste"},
        {"de", {keycode::forwardDelete, 0, "\x7f"}, "Entf"},
        {"de", {keycode::space, modifier::control, " "}, "Super+Leertaste"},
        {"de", {keycode::upArrow, modifier::shift, ""}, "Umschalt+Hoch"},
        {"zh-Hans", {keycode::deleteKey, modifier::command, "\x7f"}, "Ctrl+退格"},
        {"zh-Hans", {keycode::returnKey, modifier::shift, "\r"}, "Shift+回车"},
        {"ja", {keycode::space, modifier::command, " "}, "Ctrl+スペース"},
        {"en", {keycode::f12, modifier::command, ""}, "Ctrl+F12"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        const StringTable table = bundle->strings(row.language);
        const KeyWord word = [&table](std::string_view english) { return table.lookup(english); };
        EXPECT_EQ(row.chord.display(word), row.shown);
    }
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

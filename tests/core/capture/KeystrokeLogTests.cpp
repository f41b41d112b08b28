#include "core/capture/KeystrokeLog.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Modifiers = KeystrokeLog::Modifiers;
using Chunks = std::vector<std::string>;

constexpr Modifiers kNone{0};
constexpr Modifiers kShift{Modifiers::shift};
constexpr Modifiers kOption{Modifiers::option};
constexpr Modifiers kCommand{Modifiers::command};

// Key codes of a US layout for the letters used below; plain keys need only
// be codes that have no name.
constexpr int kLetter = 0;
constexpr int kReturn = 36;

void type(KeystrokeLog& log, std::string_view letters, double start, double step)
{
    double at = start;
    for (const char letter : letters) {
        log.add(kLetter, std::string(1, letter), kNone, at);
        at += step;
    }
}

TEST(KeystrokeLog, Describe)
{
    struct Row { int keyCode; const char* characters; int modifiers; const char* text; };
    // Chords as this desktop writes them: Ctrl (Command), Alt (Option),
    // Shift, Super (Control), then the key.
    const Row rows[] = {
        {8, "c", Modifiers::command, "Ctrl+C"},
        {48, "\t", Modifiers::control | Modifiers::shift, "Shift+Super+Tab"},
        {0, "a", 0, "a"},
        {0, "A", Modifiers::shift, "A"}, // shift alone is typing: the character shows it
        {0, "a", Modifiers::shift, "a"}, // exactly as typed
        {0, "å", Modifiers::option, "Alt+Å"},
        {0, "ß", Modifiers::command, "Ctrl+SS"},
        {0, "x", Modifiers::command | Modifiers::option | Modifiers::shift | Modifiers::control, "Ctrl+Alt+Shift+Super+X"},
        {53, "\x1b", 0, "Esc"},
        {36, "\r", Modifiers::command, "Ctrl+Return"},
        {49, " ", 0, "Space"},
        {122, "", 0, "F1"},
        {111, "", Modifiers::shift, "Shift+F12"},
        {57, "", Modifiers::shift, "Shift"}, // types nothing, has no name
        {57, "", 0, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KeystrokeLog::describe(row.keyCode, row.characters, Modifiers{row.modifiers}), row.text)
            << row.keyCode << " " << row.modifiers;
}

TEST(KeystrokeLog, EveryNamedKey)
{
    const std::pair<int, const char*> table[] = {
        {36, "Return"}, {76, "Enter"}, {48, "Tab"}, {49, "Space"}, {51, "Backspace"}, {117, "Del"},
        {53, "Esc"}, {114, "Ins"}, {123, "Left"}, {124, "Right"}, {125, "Down"}, {126, "Up"}, {115, "Home"},
        {119, "End"}, {116, "PgUp"}, {121, "PgDown"}, {122, "F1"}, {120, "F2"}, {99, "F3"}, {118, "F4"},
        {96, "F5"}, {97, "F6"}, {98, "F7"}, {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"},
    };
    for (const auto& [code, text] : table)
        EXPECT_EQ(KeystrokeLog::describe(code, "typed", kNone), text) << code;
    EXPECT_FALSE(KeystrokeLog::name(0));

    // The interface language names them.
    const KeyWord german = [](std::string_view english) -> std::string {
        return english == "Ctrl" ? "Strg" : english == "Backspace" ? "Rücktaste" : std::string(english);
    };
    EXPECT_EQ(KeystrokeLog::describe(51, "\x7f", kCommand, german), "Strg+Rücktaste");
    KeystrokeLog log(4, german);
    log.add(8, "c", kCommand, 0);
    EXPECT_EQ(log.chunks(), Chunks{"Strg+C"});
}

TEST(KeystrokeLog, QuickTypingRunsTogether)
{
    KeystrokeLog log(4);
    type(log, "hello", 100, 0.75);
    EXPECT_EQ(log.chunks(), Chunks{"hello"});
    log.add(kLetter, "w", kNone, 104); // a pause of exactly one second
    EXPECT_EQ(log.chunks(), (Chunks{"hello", "w"}));
    log.add(kLetter, "o", kNone, 90); // earlier than the last key: still quick
    EXPECT_EQ(log.chunks(), (Chunks{"hello", "wo"}));
}

TEST(KeystrokeLog, RunningPieceKeepsItsLast24Characters)
{
    KeystrokeLog log(4);
    type(log, "abcdefghijklmnopqrstuvwxyz0123", 0, 0.1);
    EXPECT_EQ(log.chunks(), Chunks{"ghijklmnopqrstuvwxyz0123"});

    // Characters, not bytes: each "é" (e + combining accent) is one.
    KeystrokeLog accents(4);
    for (int i = 0; i < 30; ++i)
        accents.add(kLetter, "e\u0301", kNone, i * 0.1);
    std::string expected;
    for (int i = 0; i < 24; ++i)
        expected += "e\u0301";
    EXPECT_EQ(accents.chunks(), Chunks{expected});
}

TEST(KeystrokeLog, NamedKeysAndShortcutsStandAlone)
{
    KeystrokeLog log(8);
    type(log, "hi", 0, 0.1);
    log.add(kReturn, "\r", kNone, 0.2);
    log.add(kLetter, "y", kNone, 0.3); // within a second, yet a new piece
    log.add(kLetter, "A", kShift, 0.4); // shift is plain and joins
    log.add(kLetter, "o", kOption, 0.5);
    log.add(kLetter, "u", kNone, 0.6);
    log.add(8, "c", kCommand, 0.7);
    log.add(57, "", kNone, 0.8); // typed nothing: not plain
    log.add(kLetter, "z", kNone, 0.9);
    EXPECT_EQ(log.chunks(), (Chunks{"hi", "Return", "yA", "Alt+O", "u", "Ctrl+C", "", "z"}));
}

TEST(KeystrokeLog, KeepsTheNewestPieces)
{
    KeystrokeLog log(4);
    for (int i = 0; i < 5; ++i)
        log.add(kReturn, "\r", kNone, i);
    log.add(8, "c", kCommand, 5);
    EXPECT_EQ(log.chunks(), (Chunks{"Return", "Return", "Return", "Ctrl+C"}));

    log.clear();
    EXPECT_TRUE(log.chunks().empty());
    type(log, "a", 10, 0);
    log.clear();
    type(log, "b", 10.5, 0);
    type(log, "c", 10.6, 0);
    EXPECT_EQ(log.chunks(), Chunks{"bc"});
    EXPECT_EQ(log.maxChunks(), 4);

    KeystrokeLog none(0);
    type(none, "abc", 0, 0.1);
    none.add(kReturn, "\r", kNone, 1);
    EXPECT_TRUE(none.chunks().empty());
}

} // namespace
} // namespace quillmere

#include "core/support/ChordText.h"

#include "core/support/TextCase.h"

#include <array>
#include <utility>

namespace quillmere::chord_text {

namespace {

// The names Qt's native key text uses on Linux, so our chords read like the
// desktop's own menus.
constexpr std::array<std::pair<int, std::string_view>, 34> kNames{{
    {36, "Return"}, {76, "Enter"}, {48, "Tab"}, {49, "Space"}, {51, "Backspace"}, {117, "Del"},
    {53, "Esc"}, {114, "Ins"}, {115, "Home"}, {119, "End"}, {116, "PgUp"}, {121, "PgDown"},
    {123, "Left"}, {124, "Right"}, {125, "Down"}, {126, "Up"},
    {122, "F1"}, {120, "F2"}, {99, "F3"}, {118, "F4"}, {96, "F5"}, {97, "F6"}, {98, "F7"}, {100, "F8"},
    {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"}, {105, "F13"}, {107, "F14"}, {113, "F15"},
    {106, "F16"}, {64, "F17"}, {79, "F18"},
}};

void append(std::string& written, const std::string& part)
{
    if (!written.empty())
        written += '+';
    written += part;
}

} // namespace

std::string english(std::string_view name)
{
    return std::string(name);
}

std::optional<std::string_view> keyName(int keyCode)
{
    for (const auto& [code, name] : kNames)
        if (code == keyCode)
            return name;
    return std::nullopt;
}

std::string keyText(const ChordKeys& chord, const KeyWord& word)
{
    if (const auto name = keyName(chord.keyCode))
        return word(*name);
    if (chord.key == " ")
        return word("Space");
    return text::uppercased(chord.key);
}

std::string text(const ChordKeys& chord, const KeyWord& word)
{
    std::string written;
    if (chord.ctrl)
        append(written, word("Ctrl"));
    if (chord.alt)
        append(written, word("Alt"));
    if (chord.shift)
        append(written, word("Shift"));
    if (chord.super)
        append(written, word("Super"));
    const std::string key = keyText(chord, word);
    if (!key.empty())
        append(written, key);
    return written;
}

} // namespace quillmere::chord_text

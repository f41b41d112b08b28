#include "core/capture/KeystrokeLog.h"

#include "core/support/IcuText.h"
#include "core/support/TextCase.h"

#include <unordered_map>

namespace quillmere {

namespace {

// Plain typing within this many seconds of the last plain key joins its piece.
constexpr double kRunInterval = 1.0;
// A running piece keeps only its newest characters.
constexpr int kRunLength = 24;

const std::unordered_map<int, std::string_view>& names()
{
    static const std::unordered_map<int, std::string_view> table = {
        {36, "⏎"},  {76, "⌤"},  {48, "⇥"},  {49, "␣"},   {51, "⌫"},   {117, "⌦"}, {53, "esc"},
        {123, "←"}, {124, "→"}, {125, "↓"}, {126, "↑"},  {115, "↖"},  {119, "↘"}, {116, "⇞"},
        {121, "⇟"}, {122, "F1"}, {120, "F2"}, {99, "F3"}, {118, "F4"}, {96, "F5"}, {97, "F6"},
        {98, "F7"}, {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"},
    };
    return table;
}

// The last `count` user-perceived characters.
std::string lastCharacters(const std::string& text, int count)
{
    const auto whole = icu_text::toUnicode(text);
    const auto ends = icu_text::characterEnds(whole);
    if (!ends || ends->size() <= static_cast<std::size_t>(count))
        return text;
    const int32_t start = (*ends)[ends->size() - static_cast<std::size_t>(count) - 1];
    return icu_text::toUtf8(whole.tempSubString(start));
}

bool controlOptionOrCommand(KeystrokeLog::Modifiers modifiers)
{
    return modifiers.contains(KeystrokeLog::Modifiers::control) || modifiers.contains(KeystrokeLog::Modifiers::option)
           || modifiers.contains(KeystrokeLog::Modifiers::command);
}

} // namespace

std::optional<std::string_view> KeystrokeLog::name(int keyCode)
{
    const auto found = names().find(keyCode);
    if (found == names().end())
        return std::nullopt;
    return found->second;
}

std::string KeystrokeLog::describe(int keyCode, std::string_view characters, Modifiers modifiers)
{
    std::string text;
    if (modifiers.contains(Modifiers::control))
        text += "⌃";
    if (modifiers.contains(Modifiers::option))
        text += "⌥";
    if (modifiers.contains(Modifiers::shift))
        text += "⇧";
    if (modifiers.contains(Modifiers::command))
        text += "⌘";
    if (const auto keyName = name(keyCode))
        text += *keyName;
    else if (controlOptionOrCommand(modifiers))
        text += text::uppercased(characters);
    else
        text += characters;
    return text;
}

void KeystrokeLog::add(int keyCode, std::string_view characters, Modifiers modifiers, double at)
{
    const std::string text = describe(keyCode, characters, modifiers);
    const bool plain = !controlOptionOrCommand(modifiers) && !name(keyCode) && !characters.empty();
    if (plain) {
        // A time earlier than the last one counts as quick typing.
        const bool running = lastPlain_ && at - *lastPlain_ < kRunInterval && !chunks_.empty();
        if (running)
            chunks_.back() = lastCharacters(chunks_.back() + text, kRunLength);
        else
            chunks_.push_back(text);
        lastPlain_ = at;
    } else {
        chunks_.push_back(text);
        lastPlain_.reset();
    }
    const std::size_t keep = maxChunks_ > 0 ? static_cast<std::size_t>(maxChunks_) : 0;
    if (chunks_.size() > keep)
        chunks_.erase(chunks_.begin(), chunks_.end() - static_cast<std::ptrdiff_t>(keep));
}

void KeystrokeLog::clear()
{
    chunks_.clear();
    lastPlain_.reset();
}

} // namespace quillmere

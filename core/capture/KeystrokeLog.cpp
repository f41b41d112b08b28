#include "core/capture/KeystrokeLog.h"

#include "core/support/IcuText.h"

#include <utility>

namespace quillmere {

namespace {

// Plain typing within this many seconds of the last plain key joins its piece.
constexpr double kRunInterval = 1.0;
// A running piece keeps only its newest characters.
constexpr int kRunLength = 24;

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
    return chord_text::keyName(keyCode);
}

std::string KeystrokeLog::describe(int keyCode, std::string_view characters, Modifiers modifiers,
                                   const KeyWord& word)
{
    // Shift with a character is typing: the character shows it.
    if (!controlOptionOrCommand(modifiers) && !name(keyCode) && !characters.empty())
        return std::string(characters);
    ChordKeys chord;
    chord.ctrl = modifiers.contains(Modifiers::command);
    chord.alt = modifiers.contains(Modifiers::option);
    chord.shift = modifiers.contains(Modifiers::shift);
    chord.super = modifiers.contains(Modifiers::control);
    chord.keyCode = keyCode;
    chord.key = std::string(characters);
    return chord_text::text(chord, word);
}

void KeystrokeLog::add(int keyCode, std::string_view characters, Modifiers modifiers, double at)
{
    const std::string text = describe(keyCode, characters, modifiers, word_);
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

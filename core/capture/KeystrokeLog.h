#pragma once

#include "core/support/ChordText.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmere {

// The caption of keys pressed during a screen recording: shortcuts and named
// keys as pieces of their own, quick plain typing run together into one piece,
// only the newest few pieces kept. Times are seconds.
class KeystrokeLog {
public:
    struct Modifiers {
        int rawValue = 0;

        static constexpr int control = 1;
        static constexpr int option = 2;
        static constexpr int shift = 4;
        static constexpr int command = 8;

        bool contains(int member) const { return (rawValue & member) != 0; }
        friend bool operator==(const Modifiers&, const Modifiers&) = default;
    };

    // `word` names keys and modifiers in the interface language.
    explicit KeystrokeLog(int maxChunks, KeyWord word = chord_text::english)
        : maxChunks_(maxChunks), word_(std::move(word))
    {
    }

    // The English name of a key with no readable character of its own, by key code.
    static std::optional<std::string_view> name(int keyCode);

    // A chord or a named key as the desktop writes it ("Ctrl+C", "Shift+Tab",
    // "Return"); plain typing, Shift included, exactly as typed.
    static std::string describe(int keyCode, std::string_view characters, Modifiers modifiers,
                                const KeyWord& word = chord_text::english);

    void add(int keyCode, std::string_view characters, Modifiers modifiers, double at);
    void clear();

    const std::vector<std::string>& chunks() const { return chunks_; }
    int maxChunks() const { return maxChunks_; }

    friend bool operator==(const KeystrokeLog& a, const KeystrokeLog& b)
    {
        return a.chunks_ == b.chunks_ && a.maxChunks_ == b.maxChunks_ && a.lastPlain_ == b.lastPlain_;
    }

private:
    std::vector<std::string> chunks_;
    int maxChunks_ = 0;
    std::optional<double> lastPlain_;
    KeyWord word_;
};

} // namespace quillmere

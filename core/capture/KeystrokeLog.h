#pragma once

#include <optional>
#include <string>
#include <string_view>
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

    explicit KeystrokeLog(int maxChunks) : maxChunks_(maxChunks) {}

    // The text shown for a key with no readable character of its own, by macOS key code.
    static std::optional<std::string_view> name(int keyCode);

    // Modifier symbols in the order ⌃ ⌥ ⇧ ⌘, then the key's name or its characters.
    static std::string describe(int keyCode, std::string_view characters, Modifiers modifiers);

    void add(int keyCode, std::string_view characters, Modifiers modifiers, double at);
    void clear();

    const std::vector<std::string>& chunks() const { return chunks_; }
    int maxChunks() const { return maxChunks_; }

    friend bool operator==(const KeystrokeLog&, const KeystrokeLog&) = default;

private:
    std::vector<std::string> chunks_;
    int maxChunks_ = 0;
    std::optional<double> lastPlain_;
};

} // namespace quillmere

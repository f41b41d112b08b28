#pragma once

#include <QByteArray>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::desktop {

// Reads a selection another client owns over an X connection of its own,
// so that an owner that stalls or dies holds up only the calling thread,
// and only for a bounded time. Any thread may call; calls take turns.
class SelectionReader {
public:
    // How long the owner may stay silent before the read is given up.
    static constexpr std::chrono::milliseconds defaultPatience{1000};
    // How long a whole transfer may take, however lively the owner.
    static constexpr std::chrono::seconds transferLimit{10};
    // Larger data is refused rather than held in memory.
    static constexpr std::size_t maxBytes = std::size_t(128) << 20;

    struct Converted {
        // The type the owner gave the data ("STRING", "image/png", …).
        std::string type;
        QByteArray bytes;
    };

    explicit SelectionReader(std::string selection = "CLIPBOARD",
                             std::chrono::milliseconds patience = defaultPatience);
    ~SelectionReader();
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    // The targets the owner offers; empty when nobody owns the selection.
    // Throws PasteboardUnanswered when the owner stays silent.
    std::vector<std::string> targets();
    // One target's data, taken in increments when the owner sends it so.
    // Nothing when there is no owner, it refuses, or the data is too large.
    // Throws PasteboardUnanswered when the owner stays silent.
    std::optional<Converted> convert(std::string_view target);

private:
    struct Session;

    Session& session();
    // Forgets the connection, so a late answer to an abandoned request
    // reaches a window that is gone.
    [[noreturn]] void giveUp(std::string_view what);

    const std::string selection_;
    const std::chrono::milliseconds patience_;
    std::mutex mutex_;
    std::unique_ptr<Session> session_;
};

} // namespace quillmere::desktop

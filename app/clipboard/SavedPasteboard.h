#pragma once

#include <QByteArray>

#include <string>
#include <utility>
#include <vector>

namespace quillmere {

namespace desktop {
class Pasteboard;
}

// A copy of what a pasteboard holds, to put back after the app borrowed
// it. Each item keeps every type whose data could be read, plus the app's
// own marker, so the watcher does not record the user's copy again.
struct SavedPasteboard {
    using Item = std::vector<std::pair<std::string, QByteArray>>;
    std::vector<Item> items;

    SavedPasteboard() = default;
    // Reads each type once; a pasteboard that cannot be read saves nothing.
    explicit SavedPasteboard(const desktop::Pasteboard& pasteboard);

    // Clears the pasteboard and writes the saved items in order; nothing
    // when none was saved.
    void restore(desktop::Pasteboard& pasteboard) const;

    friend bool operator==(const SavedPasteboard&, const SavedPasteboard&) = default;
};

} // namespace quillmere

#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The translations of one language: English text to translated text.
class StringTable {
public:
    StringTable() = default;

    // Larger files are no string table of ours and are skipped.
    static constexpr std::size_t maxFileBytes = std::size_t{4} << 20;

    // Merges every *.strings file of a language folder, in name order, so each
    // area of the program keeps its own file. Unreadable, damaged or oversized
    // files, and anything but regular files, are skipped.
    static StringTable loadFolder(const std::filesystem::path& folder);

    // One table file alone, for a program that needs only its own area's
    // texts; empty under the same conditions loadFolder skips a file.
    static StringTable loadFile(const std::filesystem::path& file);

    // One file's entries: the classic "key" = "value"; format (UTF-8 or UTF-16
    // with a byte-order mark) or a property list of texts. Nothing when the
    // content is neither.
    static std::optional<std::map<std::string, std::string>> parse(std::string_view content);

    // The translation, or the key itself when there is none.
    std::string lookup(std::string_view key) const;
    const std::string* find(std::string_view key) const;

    void merge(const std::map<std::string, std::string>& entries);
    std::size_t size() const { return entries_.size(); }
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

private:
    void mergeFile(const std::filesystem::path& file);

    std::map<std::string, std::string, std::less<>> entries_;
};

} // namespace quillmere

#pragma once

#include <filesystem>
#include <string>

namespace quillmere {

// How the save folder a settings file names relates to this machine.
struct FolderStatus {
    enum class Kind {
        usable, // exists as a folder and may be used as it is: `folder`
        choose, // missing, not a folder, or not usable without asking: `path`
        none,   // the file names no save folder
        same,   // already the capture folder
    };

    Kind kind = Kind::none;
    std::filesystem::path folder;
    std::string path;

    static FolderStatus usable(std::filesystem::path folder) { return {Kind::usable, std::move(folder), {}}; }
    static FolderStatus choose(std::string path) { return {Kind::choose, {}, std::move(path)}; }
    static FolderStatus none() { return {}; }
    static FolderStatus same() { return {Kind::same, {}, {}}; }

    friend bool operator==(const FolderStatus&, const FolderStatus&) = default;
};

} // namespace quillmere

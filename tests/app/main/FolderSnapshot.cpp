#include "tests/app/main/FolderSnapshot.h"

#include "tests/support/TestEnvironment.h"

#include <sys/stat.h>

namespace quillmere::testing {

std::map<std::string, std::string> snapshot(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> entries;
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)))
        return entries;
    struct stat root {};
    ::lstat(folder.c_str(), &root);
    entries["."] = std::to_string(root.st_mode);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        std::string description = std::to_string(info.st_mode) + " ";
        if (S_ISLNK(info.st_mode))
            description += "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (S_ISREG(info.st_mode))
            description += readFile(entry.path());
        entries[std::filesystem::relative(entry.path(), folder).string()] = description;
    }
    return entries;
}

} // namespace quillmere::testing

#include "app/selftest/DataFolderTidy.h"

#include "app/base/AppPaths.h"

#include <unistd.h>

namespace quillmere::SelfTest {

namespace {

namespace fs = std::filesystem;

std::set<std::string> entriesOf(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.insert(entry->path().filename().string());
    return names;
}

} // namespace

DataFolderTidy::DataFolderTidy()
{
    try {
        folder_ = AppPaths::dataFolder();
    } catch (const std::exception&) {
        return;
    }
    std::error_code error;
    existed_ = fs::exists(fs::symlink_status(*folder_, error));
    if (existed_)
        entries_ = entriesOf(*folder_);
}

DataFolderTidy::~DataFolderTidy()
{
    if (!folder_)
        return;
    for (const std::string& name : entriesOf(*folder_)) {
        if (entries_.contains(name))
            continue;
        std::error_code error;
        const fs::path entry = *folder_ / name;
        // rmdir takes only an empty folder, never a link or a file.
        if (fs::is_directory(fs::symlink_status(entry, error)))
            ::rmdir(entry.c_str());
    }
    if (!existed_)
        ::rmdir(folder_->c_str());
}

} // namespace quillmere::SelfTest

#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace quillmere::SelfTest {

// Notes what the user's data folder holds when a run begins and, when the
// run ends, removes the folders the run made there and left empty (the logo
// store's among them), the data folder itself too when the run made it. Only
// empty folders go: whatever the user or a running copy of the app put there
// stays.
class DataFolderTidy {
public:
    DataFolderTidy();
    ~DataFolderTidy();
    DataFolderTidy(const DataFolderTidy&) = delete;
    DataFolderTidy& operator=(const DataFolderTidy&) = delete;

private:
    std::optional<std::filesystem::path> folder_;
    bool existed_ = false;
    std::set<std::string> entries_;
};

} // namespace quillmere::SelfTest

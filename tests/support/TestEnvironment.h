#pragma once

#include <filesystem>
#include <string>

namespace quillmere::testing {

// A fresh folder removed again when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Points HOME and the XDG folders at a private temporary tree for the whole
// test process, so no test touches a real user's data.
void isolateUserFolders();

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

} // namespace quillmere::testing

#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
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

// Sets or clears one environment variable and restores it when it goes.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Points HOME and the XDG folders at a private temporary tree for the whole
// test process, so no test touches a real user's data.
void isolateUserFolders();

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

} // namespace quillmere::testing

#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace quillmere::testing {

namespace {

std::filesystem::path makeTempFolder(const char* prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

struct ProcessFolders {
    std::filesystem::path root = makeTempFolder("quillmere-test-");
    ~ProcessFolders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

} // namespace

TempDir::TempDir()
    : path_(makeTempFolder("quillmere-tmp-"))
{
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void isolateUserFolders()
{
    static ProcessFolders folders;
    const auto& root = folders.root;
    const auto set = [&](const char* name, const std::filesystem::path& path, std::filesystem::perms perms) {
        std::filesystem::create_directories(path);
        std::filesystem::permissions(path, perms);
        ::setenv(name, path.c_str(), 1);
    };
    using std::filesystem::perms;
    const auto normal = perms::owner_all | perms::group_read | perms::group_exec;
    set("HOME", root / "home", normal);
    set("XDG_CONFIG_HOME", root / "home/.config", normal);
    set("XDG_DATA_HOME", root / "home/.local/share", normal);
    set("XDG_CACHE_HOME", root / "home/.cache", normal);
    set("XDG_RUNTIME_DIR", root / "runtime", perms::owner_all);
    std::filesystem::create_directories(root / "home/Desktop");
    ::setenv("XDG_DESKTOP_DIR", (root / "home/Desktop").c_str(), 1);
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace quillmere::testing

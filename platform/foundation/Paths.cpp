#include "platform/foundation/Paths.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quillmere::paths {

namespace {

std::optional<std::filesystem::path> absoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    std::filesystem::path path(value);
    // The XDG rules ignore relative settings.
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

struct Account {
    std::string home;
    std::string gecos;
    std::string login;
};

std::optional<Account> account()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return Account{found->pw_dir ? found->pw_dir : "", found->pw_gecos ? found->pw_gecos : "",
        found->pw_name ? found->pw_name : ""};
}

// One line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop".
std::optional<std::filesystem::path> desktopFromUserDirs(const std::filesystem::path& home)
{
    const auto config = configHome();
    if (!config)
        return std::nullopt;
    std::ifstream in(*config / "user-dirs.dirs");
    std::string line;
    constexpr std::string_view prefix = "XDG_DESKTOP_DIR=";
    while (std::getline(in, line)) {
        std::string_view text(line);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        if (!text.starts_with(prefix))
            continue;
        text.remove_prefix(prefix.size());
        if (text.size() < 2 || text.front() != '"')
            continue;
        const auto close = text.find('"', 1);
        if (close == std::string_view::npos)
            continue;
        std::string_view value = text.substr(1, close - 1);
        constexpr std::string_view homeVariable = "$HOME";
        if (value.starts_with(homeVariable)) {
            value.remove_prefix(homeVariable.size());
            while (value.starts_with('/'))
                value.remove_prefix(1);
            return value.empty() ? home : home / std::string(value);
        }
        if (value.starts_with('/'))
            return std::filesystem::path(std::string(value));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> home()
{
    if (auto path = absoluteEnv("HOME"))
        return path;
    if (auto entry = account(); entry && !entry->home.empty())
        return std::filesystem::path(entry->home);
    return std::nullopt;
}

std::optional<std::filesystem::path> configHome()
{
    if (auto path = absoluteEnv("XDG_CONFIG_HOME"))
        return path;
    if (auto folder = home())
        return *folder / ".config";
    return std::nullopt;
}

std::optional<std::filesystem::path> applicationSupport()
{
    if (auto path = absoluteEnv("XDG_DATA_HOME"))
        return path;
    if (auto folder = home())
        return *folder / ".local" / "share";
    return std::nullopt;
}

std::optional<std::filesystem::path> desktop()
{
    if (auto path = absoluteEnv("XDG_DESKTOP_DIR"))
        return path;
    const auto folder = home();
    if (!folder)
        return std::nullopt;
    if (auto path = desktopFromUserDirs(*folder))
        return path;
    return *folder / "Desktop";
}

std::filesystem::path temporary()
{
    if (auto path = absoluteEnv("TMPDIR"))
        return *path;
    return "/tmp";
}

std::optional<std::filesystem::path> executable()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return path;
}

std::string userFullName()
{
    const auto entry = account();
    if (!entry)
        return {};
    const std::string name = entry->gecos.substr(0, entry->gecos.find(','));
    return name.empty() ? entry->login : name;
}

} // namespace quillmere::paths

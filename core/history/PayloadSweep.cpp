#include "core/history/PayloadSweep.h"

#include "core/history/PayloadName.h"
#include "core/support/Sqlite.h"

#include <sqlite3.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillmere::payload {

namespace {

constexpr std::string_view kTemporaryPrefix = ".";
constexpr std::string_view kTemporarySuffix = ".tmp";

bool isPayloadName(std::string_view name)
{
    return isName(name, richExtension) || isName(name, imageExtension);
}

// The writer's temporary form of a payload name (see writeAtomically).
bool isTemporaryName(std::string_view name)
{
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix))
        return false;
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    return isPayloadName(name);
}

struct CloseDirectory {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// Every payload name the rows hold; nothing when they cannot be read.
std::optional<std::unordered_set<std::string>> namedPayloads(const std::filesystem::path& database)
{
    try {
        sqlite::Connection db(database, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW);
        sqlite::Statement statement;
        if (db.prepare("SELECT rich, image FROM clip WHERE rich IS NOT NULL OR image IS NOT NULL", statement) != SQLITE_OK || !statement)
            return std::nullopt;
        std::unordered_set<std::string> names;
        int result = SQLITE_ROW;
        while ((result = statement.step()) == SQLITE_ROW) {
            for (const int column : {0, 1}) {
                if (auto name = statement.columnText(column))
                    names.insert(std::move(*name));
            }
        }
        if (result != SQLITE_DONE)
            return std::nullopt;
        return names;
    } catch (const sqlite::OpenError&) {
        return std::nullopt;
    }
}

} // namespace

int removeStrays(const std::filesystem::path& folder, double now, std::stop_token stop)
{
    const auto payloads = folder / "Payloads";
    const int directoryFd = ::open(payloads.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (directoryFd < 0)
        return 0;
    // The stream owns the descriptor from here on.
    const std::unique_ptr<DIR, CloseDirectory> directory(::fdopendir(directoryFd));
    if (!directory) {
        ::close(directoryFd);
        return 0;
    }

    // Names are listed before the rows are read: a file written after the
    // listing is not looked at, and one listed is old enough that its row,
    // if it ever had one, was committed before the read.
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (isPayloadName(name) || isTemporaryName(name))
            candidates.emplace_back(name);
    }
    if (candidates.empty())
        return 0;
    const auto named = namedPayloads(folder / "History.sqlite");
    if (!named)
        return 0;

    int removed = 0;
    for (const auto& name : candidates) {
        if (stop.stop_requested())
            break;
        if (named->contains(name))
            continue;
        struct stat status{};
        if (::fstatat(directoryFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        const double modified = static_cast<double>(status.st_mtim.tv_sec) + status.st_mtim.tv_nsec / 1e9;
        if (now - modified < strayAge)
            continue;
        if (::unlinkat(directoryFd, name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

} // namespace quillmere::payload

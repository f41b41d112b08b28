#include "app/main/LegacyMigration.h"

#include "app/main/FolderCopy.h"
#include "core/support/Sqlite.h"
#include "core/support/Uuid.h"
#include "platform/foundation/UniqueFd.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillmere::LegacyMigration {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOldFolder = "Marlind";
constexpr std::string_view kNewFolder = "Quillmere";
constexpr std::string_view kTemporaryPrefix = ".quillmere-";
constexpr std::string_view kEmptyPrefix = ".quillmere-empty-";
constexpr std::string_view kOwnerMarker = ".migration-owner";
constexpr std::string_view kCopyFolder = "copy";
constexpr std::string_view kMetadataFile = ".DS_Store";

[[noreturn]] void failWithErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

std::string ownerText(const std::string& uuid)
{
    return std::string(newID) + ":" + uuid;
}

// A domain's values; Failure::preferences when its file cannot be read.
PropertyValue::Dictionary values(UserDefaults& domain)
{
    if (!domain.synchronize())
        throw Error(Failure::preferences);
    return domain.dictionaryRepresentation();
}

bool holdsMarker(const PropertyValue::Dictionary& values)
{
    const auto found = values.find(std::string(markerKey));
    if (found == values.end())
        return false;
    const bool* flag = found->second.get<bool>();
    return flag && *flag;
}

// A folder gives true, nothing there false; anything else is invalid.
bool directoryExists(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return false;
        failWithErrno("Cannot read the attributes of " + path.string());
    }
    if (!S_ISDIR(info.st_mode))
        throw Error(Failure::invalidDirectory);
    return true;
}

bool hasHistory(const fs::path& folder) noexcept
{
    try {
        std::array<char, PATH_MAX> resolved{};
        if (!::realpath(folder.c_str(), resolved.data()))
            return false;
        const fs::path database = fs::path(resolved.data()) / "History.sqlite";
        struct stat info {};
        if (::lstat(database.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
            return false;
        sqlite::Connection connection(database, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW);
        std::string message;
        return connection.exec("SELECT id FROM clip LIMIT 0", message) == SQLITE_OK;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::string> listFolder(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Nothing but Finder metadata files (or nothing at all).
bool emptyOrMetadataOnly(const fs::path& folder)
{
    for (const std::string& name : listFolder(folder)) {
        if (name != kMetadataFile)
            return false;
        struct stat info {};
        if (::lstat((folder / name).c_str(), &info) != 0)
            failWithErrno("Cannot read the attributes of " + (folder / name).string());
        if (!S_ISREG(info.st_mode))
            return false;
    }
    return true;
}

// The UUID text of an attempt's folder name, exactly in upper case.
std::optional<std::string> attemptID(std::string_view name)
{
    if (!name.starts_with(kTemporaryPrefix))
        return std::nullopt;
    const std::string_view rest = name.substr(kTemporaryPrefix.size());
    const auto uuid = Uuid::parse(rest);
    if (!uuid || uuid->string() != rest)
        return std::nullopt;
    return std::string(rest);
}

// The folder of an attempt whose owner has gone and which holds nothing but
// its marker and its copy.
bool isAbandoned(const fs::path& folder, const std::string& uuid)
{
    try {
        if (!directoryExists(folder))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // A running attempt holds the marker's lock.
    const UniqueFd marker(::open((folder / kOwnerMarker).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!marker || ::flock(marker.get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    const std::string expected = ownerText(uuid);
    struct stat info {};
    if (::fstat(marker.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_size != static_cast<off_t>(expected.size()))
        return false;
    std::string content(expected.size(), '\0');
    if (::pread(marker.get(), content.data(), content.size(), 0) != static_cast<ssize_t>(content.size())
        || content != expected)
        return false;
    try {
        for (const std::string& name : listFolder(folder))
            if (name != kOwnerMarker && name != kCopyFolder)
                return false;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The temporary folder of one attempt, removed on every way out.
class AttemptFolder {
public:
    AttemptFolder(fs::path path) : path_(std::move(path))
    {
        if (::mkdir(path_.c_str(), 0700) != 0)
            failWithErrno("Cannot create " + path_.string());
    }
    ~AttemptFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    AttemptFolder(const AttemptFolder&) = delete;
    AttemptFolder& operator=(const AttemptFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The owner marker, created exclusively and locked before it says whose it is.
UniqueFd createOwnerMarker(const fs::path& path, const std::string& text)
{
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        throw Error(Failure::invalidDirectory);
    int locked = 0;
    do {
        locked = ::flock(fd.get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0)
        throw Error(Failure::invalidDirectory);
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = ::write(fd.get(), rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failWithErrno("Cannot write " + path.string());
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return fd;
}

void moveFolder(const fs::path& support, const fs::path& oldFolder, const fs::path& newFolder, bool newExists,
                const std::function<bool()>& oldAppRunning, const CopyFunction& copy)
{
    const std::string uuid = Uuid::random().string();
    const AttemptFolder attempt(support / (std::string(kTemporaryPrefix) + uuid));
    const UniqueFd marker = createOwnerMarker(attempt.path() / kOwnerMarker, ownerText(uuid));
    const fs::path copied = attempt.path() / kCopyFolder;
    copy(oldFolder, copied);
    // The earlier product may have changed its data during the copy.
    if (oldAppRunning())
        throw Error(Failure::oldAppRunning);
    if (newExists) {
        if (!emptyOrMetadataOnly(newFolder))
            throw Error(Failure::incompleteDestination);
        renameWithoutReplacing(newFolder, support / (std::string(kEmptyPrefix) + uuid));
    }
    renameWithoutReplacing(copied, newFolder);
    syncFolder(support);
}

void movePreferences(const PropertyValue::Dictionary& oldValues, const PropertyValue::Dictionary& newValues,
                     UserDefaults& newDomain)
{
    PropertyValue::Dictionary moved;
    for (const auto& [key, value] : oldValues) {
        std::string name = preferenceKey(key);
        if (newValues.contains(name))
            continue;
        // The renamed key's own value wins, whatever order the keys come in.
        const auto own = oldValues.find(name);
        moved.insert_or_assign(name, own != oldValues.end() ? own->second : value);
    }
    moved.insert_or_assign(std::string(markerKey), PropertyValue(true));
    newDomain.setValues(moved);
}

} // namespace

const char* Error::what() const noexcept
{
    switch (failure_) {
    case Failure::preferences:
        return "A preferences domain could not be read or written.";
    case Failure::oldAppRunning:
        return "Marlind is running.";
    case Failure::invalidDirectory:
        return "Something other than a folder stands where a data folder belongs.";
    case Failure::incompleteDestination:
        return "The Quillmere folder holds files but no readable history.";
    }
    return "The move failed.";
}

int errorCode(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const Error*>(&error))
        return failure->code();
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return system->code().value();
    return -1;
}

std::string preferenceKey(std::string_view key)
{
    static constexpr std::array<std::string_view, 4> endings{"MenuBarToggle", "MenuBarDivider", "MenuBarAlwaysDivider", "Monitor"};
    static constexpr std::array<std::string_view, 2> prefixes{"NSStatusItem Preferred Position ", "NSStatusItem Visible "};
    for (const std::string_view ending : endings) {
        for (const std::string_view prefix : prefixes) {
            if (key == std::string(prefix) + "Marlind" + std::string(ending))
                return std::string(prefix) + "Quillmere" + std::string(ending);
        }
    }
    return std::string(key);
}

void removeInterruptedCopies(const fs::path& support)
{
    for (const std::string& name : listFolder(support)) {
        const auto uuid = attemptID(name);
        if (!uuid || !isAbandoned(support / name, *uuid))
            continue;
        fs::remove_all(support / name);
    }
}

bool run(const fs::path& support, UserDefaults& oldDomain, UserDefaults& newDomain,
         const std::function<bool()>& oldAppRunning, const CopyFunction& copy)
{
    const PropertyValue::Dictionary newValues = values(newDomain);
    if (holdsMarker(newValues))
        return false;

    const fs::path oldFolder = support / kOldFolder;
    const fs::path newFolder = support / kNewFolder;
    const bool oldExists = directoryExists(oldFolder);
    const bool newExists = directoryExists(newFolder);
    if (oldAppRunning())
        throw Error(Failure::oldAppRunning);
    const PropertyValue::Dictionary oldValues = values(oldDomain);
    removeInterruptedCopies(support);

    // An existing history is never replaced. Without an earlier folder
    // nothing would be moved in, so whatever our folder holds stays in use.
    bool copyFolder = oldExists;
    if (oldExists && newExists) {
        if (hasHistory(newFolder))
            copyFolder = false;
        else if (!emptyOrMetadataOnly(newFolder))
            throw Error(Failure::incompleteDestination);
    }
    if (copyFolder)
        moveFolder(support, oldFolder, newFolder, newExists, oldAppRunning, copy);

    movePreferences(oldValues, newValues, newDomain);
    if (!holdsMarker(values(newDomain)))
        throw Error(Failure::preferences);
    return oldExists || !oldValues.empty();
}

} // namespace quillmere::LegacyMigration

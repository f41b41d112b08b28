#include "app/base/AppPaths.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillmere::AppPaths {

namespace {

constexpr mode_t kPrivateFolder = 0700;

void makeOne(const std::filesystem::path& folder)
{
    if (::mkdir(folder.c_str(), kPrivateFolder) == 0)
        return;
    const int error = errno;
    struct stat info {};
    if (error != EEXIST || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw std::system_error(error == EEXIST ? ENOTDIR : error, std::generic_category(),
                                "Cannot create " + folder.string());
}

} // namespace

std::filesystem::path dataFolder()
{
    const auto support = paths::applicationSupport();
    if (!support)
        throw std::runtime_error("The account has no home folder.");
    const auto name = Bundle::main().infoString("CFBundleName");
    return *support / (name && !name->empty() ? *name : "Quillmere");
}

void createFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path data = dataFolder();
    const std::filesystem::path inside = folder.lexically_normal().lexically_relative(data);
    if (folder.is_relative() || inside.empty() || *inside.begin() == "..")
        throw std::invalid_argument(folder.string() + " is not inside the data folder");
    // Application Support is the desktop's shared folder: it gets the usual mode.
    std::filesystem::create_directories(data.parent_path());
    std::filesystem::path partial = data;
    makeOne(partial);
    for (const auto& component : inside) {
        if (component == ".")
            continue;
        partial /= component;
        makeOne(partial);
    }
}

bool keepDataFolderPrivate()
{
    std::filesystem::path data;
    try {
        data = dataFolder();
    } catch (const std::exception&) {
        return true;
    }
    const int fd = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR;
    struct stat info {};
    bool kept = ::fstat(fd, &info) == 0;
    if (kept && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        kept = ::fchmod(fd, info.st_mode & 07700) == 0;
    ::close(fd);
    return kept;
}

} // namespace quillmere::AppPaths

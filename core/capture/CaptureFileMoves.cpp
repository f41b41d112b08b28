#include "core/capture/CaptureGeometry.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quillmere::CaptureGeometry {

namespace {

namespace fs = std::filesystem;

fs::filesystem_error moveError(int code, const fs::path& from, const fs::path& to)
{
    return fs::filesystem_error("The file could not be moved", from, to, std::error_code(code, std::generic_category()));
}

// Across file systems: a copy into an exclusively made file, then the
// original goes.
fs::path copyFree(const fs::path& file, std::string_view named, const fs::path& in)
{
    std::ifstream source(file, std::ios::binary);
    if (!source)
        throw moveError(errno ? errno : EIO, file, in);
    CreatedFile out = createFree(named, in);
    const fs::path target = out.path();
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    while (ok && source) {
        source.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (source.gcount() > 0)
            ok = out.write(std::string_view(buffer.data(), static_cast<std::size_t>(source.gcount())));
    }
    const int code = errno;
    if (!ok || source.bad() || !out.close()) {
        ::unlink(target.c_str());
        throw moveError(code ? code : EIO, file, target);
    }
    ::unlink(file.c_str());
    return target;
}

} // namespace

fs::path moveFree(const fs::path& file, std::string_view named, const fs::path& in)
{
    for (long long number = 1; number < 10000; ++number) {
        const fs::path target = candidate(named, in, number);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        if (errno == EXDEV)
            return copyFree(file, named, in);
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the flag: a new link never replaces either.
            if (::link(file.c_str(), target.c_str()) == 0) {
                ::unlink(file.c_str());
                return target;
            }
            if (errno == EEXIST)
                continue;
            if (errno == EXDEV || errno == EPERM)
                return copyFree(file, named, in);
        }
        throw moveError(errno, file, target);
    }
    throw moveError(EEXIST, file, in);
}

bool ownPrivateFolder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat info {};
    // A link, another account's folder or one others may enter is not ours.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 077) == 0;
}

} // namespace quillmere::CaptureGeometry

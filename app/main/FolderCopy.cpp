#include "app/main/FolderCopy.h"

#include "platform/foundation/UniqueFd.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quillmere {

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

UniqueFd openFolder(int parent, const char* name)
{
    UniqueFd fd(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        fail(std::string("Cannot open the folder ") + name);
    return fd;
}

std::vector<std::string> entries(int folder)
{
    // fdopendir takes the descriptor over, so it gets a copy.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        fail("Cannot list a folder");
    DIR* listing = ::fdopendir(copy);
    if (!listing) {
        ::close(copy);
        fail("Cannot list a folder");
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    const int error = errno;
    ::closedir(listing);
    if (error != 0) {
        errno = error;
        fail("Cannot list a folder");
    }
    return names;
}

void keepModeAndTimes(int fd, const struct stat& source, const std::string& name)
{
    if (::fchmod(fd, source.st_mode & 07777) != 0)
        fail("Cannot set the mode of " + name);
    const std::array<timespec, 2> times{source.st_atim, source.st_mtim};
    if (::futimens(fd, times.data()) != 0)
        fail("Cannot set the times of " + name);
}

void flush(int fd, const std::string& name)
{
    if (::fsync(fd) != 0)
        fail("Cannot flush " + name);
}

// False when the kernel cannot copy between these two files (another file
// system, say) before anything was written.
bool copyInKernel(int in, int out)
{
    bool copiedAny = false;
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, 1 << 20, 0);
        if (copied == 0)
            return true;
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (!copiedAny && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return false;
        fail("Cannot copy a file");
    }
}

void copyThroughBuffer(int in, int out, const std::string& name)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0)
            return;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot read " + name);
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                fail("Cannot write " + name);
            }
            done += put;
        }
    }
}

void copyFile(int sourceFolder, int destinationFolder, const std::string& name, const struct stat& info)
{
    const UniqueFd in(::openat(sourceFolder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in)
        fail("Cannot read " + name);
    const UniqueFd out(::openat(destinationFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out)
        fail("Cannot create " + name);
    if (!copyInKernel(in.get(), out.get()))
        copyThroughBuffer(in.get(), out.get(), name);
    keepModeAndTimes(out.get(), info, name);
    flush(out.get(), name);
}

void copyLink(int sourceFolder, int destinationFolder, const std::string& name, const struct stat& info)
{
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
    const ssize_t length = ::readlinkat(sourceFolder, name.c_str(), target.data(), target.size());
    if (length < 0)
        fail("Cannot read the link " + name);
    target.resize(static_cast<std::size_t>(length));
    if (::symlinkat(target.c_str(), destinationFolder, name.c_str()) != 0)
        fail("Cannot create the link " + name);
    const std::array<timespec, 2> times{info.st_atim, info.st_mtim};
    ::utimensat(destinationFolder, name.c_str(), times.data(), AT_SYMLINK_NOFOLLOW);
}

// Fills the open destination folder with the source folder's entries.
void copyContents(int source, int destination)
{
    for (const std::string& name : entries(source)) {
        struct stat info {};
        if (::fstatat(source, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            fail("Cannot read the attributes of " + name);
        if (S_ISDIR(info.st_mode)) {
            // Private while it fills; its own mode comes last.
            if (::mkdirat(destination, name.c_str(), 0700) != 0)
                fail("Cannot create the folder " + name);
            const UniqueFd from = openFolder(source, name.c_str());
            const UniqueFd to = openFolder(destination, name.c_str());
            copyContents(from.get(), to.get());
            keepModeAndTimes(to.get(), info, name);
            flush(to.get(), name);
        } else if (S_ISREG(info.st_mode)) {
            copyFile(source, destination, name, info);
        } else if (S_ISLNK(info.st_mode)) {
            copyLink(source, destination, name, info);
        }
    }
}

} // namespace

void copyFolderTree(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    const UniqueFd from = openFolder(AT_FDCWD, source.c_str());
    struct stat info {};
    if (::fstat(from.get(), &info) != 0)
        fail("Cannot read the attributes of " + source.string());
    if (::mkdir(destination.c_str(), 0700) != 0)
        fail("Cannot create the folder " + destination.string());
    const UniqueFd to = openFolder(AT_FDCWD, destination.c_str());
    copyContents(from.get(), to.get());
    keepModeAndTimes(to.get(), info, destination.string());
    flush(to.get(), destination.string());
}

void renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // rename(2) would silently replace an empty folder.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        fail("Cannot move " + from.string() + " to " + to.string());
}

void syncFolder(const std::filesystem::path& folder)
{
    const UniqueFd fd = openFolder(AT_FDCWD, folder.c_str());
    flush(fd.get(), folder.string());
}

} // namespace quillmere

#include "core/capture/CaptureGeometry.h"
#include "core/support/PosixDateFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace quillmere::CaptureGeometry {

std::string fileName(double secondsSince1970, std::string_view timeZone, std::string_view ext)
{
    std::string name = "Quillmere ";
    name += dates::formatPosix(secondsSince1970, "yyyy-MM-dd 'at' HH.mm.ss", timeZone);
    name += '.';
    name += ext;
    return name;
}

bool occupied(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::filesystem::path candidate(std::string_view named, const std::filesystem::path& in, long long number)
{
    if (number <= 1)
        return in / named;
    const std::filesystem::path name(named);
    std::string numbered = name.stem().string() + " " + std::to_string(number);
    const std::string extension = name.extension().string(); // with its dot, or empty
    if (extension.size() > 1)
        numbered += extension;
    return in / numbered;
}

std::filesystem::path freeURL(std::string_view named, const std::filesystem::path& in, const ExistsCheck& exists)
{
    for (long long number = 1;; ++number) {
        auto path = candidate(named, in, number);
        if (!exists(path))
            return path;
    }
}

CreatedFile createFree(std::string_view named, const std::filesystem::path& in, mode_t mode)
{
    for (long long number = 1;; ++number) {
        auto path = candidate(named, in, number);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return CreatedFile(fd, std::move(path));
        if (errno != EEXIST)
            throw std::filesystem::filesystem_error("Could not create the file", path,
                                                    std::error_code(errno, std::generic_category()));
    }
}

CreatedFile::~CreatedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

CreatedFile::CreatedFile(CreatedFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_))
{
    other.fd_ = -1;
}

CreatedFile& CreatedFile::operator=(CreatedFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

bool CreatedFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool CreatedFile::close()
{
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
}

} // namespace quillmere::CaptureGeometry

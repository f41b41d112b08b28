#include "core/capture/StepFileWriting.h"

#include "core/support/Uuid.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillmere::stepfiles {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Closes now, so that a failing close is seen.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

Descriptor createExclusive(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        fail("Cannot create file", file, errno);
    return Descriptor(fd);
}

void writeAll(Descriptor& descriptor, const fs::path& file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot write file", file, errno);
        }
        bytes = bytes.subspan(std::size_t(written));
    }
}

void finish(Descriptor& descriptor, const fs::path& file, bool sync) {
    if (sync && ::fsync(descriptor.get()) != 0)
        fail("Cannot write file", file, errno);
    if (descriptor.close() != 0)
        fail("Cannot write file", file, errno);
}

} // namespace

bool createFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0777) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    fail("Cannot create folder", folder, errno);
}

void writeNewFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    Descriptor descriptor = createExclusive(file);
    try {
        writeAll(descriptor, file, bytes);
        finish(descriptor, file, false);
    } catch (...) {
        ::unlink(file.c_str());
        throw;
    }
}

void writeFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes) {
    const fs::path temporary =
        file.parent_path() / ("." + file.filename().string() + "." + Uuid::random().string() + ".tmp");
    Descriptor descriptor = createExclusive(temporary);
    try {
        writeAll(descriptor, temporary, bytes);
        finish(descriptor, temporary, true);
        if (::rename(temporary.c_str(), file.c_str()) != 0)
            fail("Cannot replace file", file, errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

} // namespace quillmere::stepfiles

#include "platform/foundation/AtomicFile.h"

#include "core/support/Uuid.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace quillmere {

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

class TempFile {
public:
    explicit TempFile(const std::filesystem::path& target, mode_t mode)
    {
        // mkstemp would create 0600; open ourselves so the mode is right from the start.
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            path_ = target;
            path_ += ".tmp-" + Uuid::random().string();
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ < 0 && errno != EEXIST)
                fail("cannot create a temporary file");
        }
        if (fd_ < 0)
            fail("cannot create a temporary file");
    }
    ~TempFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_)
            ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                fail("cannot write a temporary file");
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void commit(const std::filesystem::path& target)
    {
        if (::fsync(fd_) != 0)
            fail("cannot flush a temporary file");
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            fail("cannot close a temporary file");
        if (::rename(path_.c_str(), target.c_str()) != 0)
            fail("cannot replace a file");
        committed_ = true;
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool committed_ = false;
};

} // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode)
{
    TempFile temp(path, mode);
    temp.write(bytes);
    temp.commit(path);
}

} // namespace quillmere

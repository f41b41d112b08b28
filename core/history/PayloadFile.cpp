#include "core/history/PayloadFile.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace quillmere::payload {

namespace {

constexpr mode_t kPayloadMode = 0600;

[[noreturn]] void fail(int error, const std::filesystem::path& temporary, const std::string& what)
{
    ::unlink(temporary.c_str());
    throw std::system_error(error, std::generic_category(), what);
}

} // namespace

void writeAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes)
{
    auto temporary = target;
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp";
    temporary.replace_filename(name);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPayloadMode);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "Cannot create " + temporary.string());

    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            fail(error, temporary, "Cannot write " + temporary.string());
        }
        done += static_cast<std::size_t>(written);
    }
    if (::close(fd) != 0)
        fail(errno, temporary, "Cannot write " + temporary.string());
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        fail(errno, temporary, "Cannot save " + target.string());
}

} // namespace quillmere::payload

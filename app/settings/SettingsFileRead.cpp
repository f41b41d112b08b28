#include "app/settings/SettingsFileRead.h"

#include "core/settingsfile/ConfigPack.h"
#include "platform/foundation/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillmere {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file)
{
    throw std::system_error(errno, std::generic_category(), file.filename().string());
}

} // namespace

std::string readSettingsFile(const std::filesystem::path& file)
{
    // Non-blocking, so opening a pipe with no writer returns at once.
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd)
        fail(file);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        fail(file);
    if (!S_ISREG(info.st_mode))
        throw ConfigPackError::notAPack();
    if (static_cast<std::uint64_t>(info.st_size) > ConfigPack::maxBytes)
        throw ConfigPackError::tooLarge();

    std::string bytes;
    const std::size_t limit = ConfigPack::maxBytes + 1;
    bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, limit));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() >= limit)
                break;
            bytes.resize(std::min(bytes.size() * 2, limit));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(file);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    if (bytes.size() > ConfigPack::maxBytes)
        throw ConfigPackError::tooLarge();
    return bytes;
}

} // namespace quillmere

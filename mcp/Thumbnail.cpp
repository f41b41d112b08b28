#include "mcp/Access.h"

#include "core/history/ClipStore.h"
#include "core/support/ImageCodec.h"
#include "mcp/McpError.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace quillmere::mcp {

namespace {

constexpr std::size_t kMaxPictureBytes = 64ull * 1024 * 1024;
constexpr std::size_t kMaxPreviewBytes = 2ull * 1024 * 1024;
constexpr int kMaxPreviewSide = 1024;
constexpr int kPreviewQuality = 80;

[[noreturn]] void refuse()
{
    throw MCPError(MCPError::Case::missing);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool isHexUpper(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// ^[0-9]{8}-[0-9]{6}-[A-F0-9]{8}\.png$
bool isPicturePayloadName(std::string_view name)
{
    if (name.size() != 8 + 1 + 6 + 1 + 8 + 4 || name.substr(name.size() - 4) != ".png" || name[8] != '-'
        || name[15] != '-')
        return false;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    return std::all_of(name.begin(), name.begin() + 8, isDigit) && std::all_of(name.begin() + 9, name.begin() + 15, isDigit)
        && std::all_of(name.begin() + 16, name.begin() + 24, isHexUpper);
}

// Opens Payloads/<name> below the data folder without following any link.
int openPayload(const std::filesystem::path& folder, std::string_view name)
{
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (directory.get() < 0)
        return -1;
    const std::string relative = "Payloads/" + std::string(name);
    open_how how{};
    how.flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, directory.get(), relative.c_str(), &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS)
        return static_cast<int>(fd);
    // Kernels before 5.6: refuse a link at each step ourselves.
    const FileDescriptor payloads(::openat(directory.get(), "Payloads", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (payloads.get() < 0)
        return -1;
    const std::string file(name);
    return ::openat(payloads.get(), file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
}

// Reads a regular file of `size` bytes (from fstat); one byte more is asked
// for so that a file that grew since is noticed and refused.
std::vector<std::uint8_t> readBounded(int fd, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const auto got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "reading a picture");
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace

std::vector<std::uint8_t> Access::thumbnail(const std::filesystem::path& folder, std::string_view name,
    std::span<const std::uint8_t> hash)
{
    if (!isPicturePayloadName(name))
        refuse();
    const FileDescriptor file(openPayload(folder, name));
    if (file.get() < 0)
        refuse();
    struct stat status{};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::uint64_t>(status.st_size) > kMaxPictureBytes)
        refuse();

    const auto size = static_cast<std::size_t>(status.st_size);
    const auto bytes = readBounded(file.get(), size);
    if (bytes.empty() || bytes.size() != size)
        refuse();
    const auto digest = ClipStore::hash(ClipKind::image, std::span<const std::uint8_t>(bytes));
    if (hash.size() != digest.size() || !std::equal(digest.begin(), digest.end(), hash.begin()))
        refuse();

    const auto picture = image::decodeThumbnail(bytes, kMaxPreviewSide, image::PixelBudget::picture());
    if (!picture)
        refuse();
    const auto jpeg = image::encodeJpeg(*picture, kPreviewQuality);
    if (jpeg.empty() || jpeg.size() > kMaxPreviewBytes)
        refuse();
    return jpeg;
}

} // namespace quillmere::mcp

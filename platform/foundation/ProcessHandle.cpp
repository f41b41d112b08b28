#include "platform/foundation/ProcessHandle.h"

#include <fstream>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <system_error>

namespace quillmere {

// Called directly: glibc 2.36's <sys/pidfd.h> cannot be included from C++.
std::optional<ProcessHandle> ProcessHandle::open(pid_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    // A pidfd is always closed on exec.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return std::nullopt;
    return ProcessHandle(pid, UniqueFd(fd));
}

bool ProcessHandle::exited() const
{
    return waitForExit(std::chrono::milliseconds(0));
}

bool ProcessHandle::waitForExit(std::chrono::milliseconds timeout) const
{
    pollfd entry{fd_.get(), POLLIN, 0};
    int result = 0;
    do {
        result = ::poll(&entry, 1, static_cast<int>(timeout.count()));
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

bool ProcessHandle::sendSignal(int signal) const
{
    return ::syscall(SYS_pidfd_send_signal, fd_.get(), signal, nullptr, 0) == 0;
}

std::optional<uid_t> processOwner(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // "Uid:\t<real>\t<effective>\t<saved>\t<filesystem>"
        if (line.rfind("Uid:", 0) == 0) {
            try {
                return static_cast<uid_t>(std::stoul(line.substr(4)));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> processExecutable(pid_t pid)
{
    std::error_code error;
    auto target = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error)
        return std::nullopt;
    return target;
}

} // namespace quillmere

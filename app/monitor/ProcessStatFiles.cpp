#include "app/monitor/ProcessStatFiles.h"

#include "app/monitor/KernelFiles.h"
#include "platform/desktop/Workspace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_set>

namespace quillmere {

namespace {

// How many stat files stay open at most: well inside the descriptor limit.
std::size_t fileCapacity()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 512;
    return std::min<std::size_t>(4096, limit.rlim_cur / 2);
}

int openStat(const std::filesystem::path& root, std::int32_t pid)
{
    const auto path = root / "proc" / std::to_string(pid) / "stat";
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

} // namespace

std::optional<ProcessStat> parseProcessStat(std::string_view line)
{
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    // After the name: state (field 3), ppid … utime (14) and stime (15).
    // Walked word by word: this runs for every process at every ranking.
    std::optional<std::uint64_t> user;
    std::optional<std::uint64_t> system;
    std::size_t at = close + 1;
    for (int field = 3; field <= 15; ++field) {
        at = line.find_first_not_of(" \t\n", at);
        if (at == std::string_view::npos)
            return std::nullopt;
        const std::size_t end = std::min(line.find_first_of(" \t\n", at), line.size());
        if (field == 14)
            user = kernelfiles::number(line.substr(at, end - at));
        else if (field == 15)
            system = kernelfiles::number(line.substr(at, end - at));
        at = end;
    }
    if (!user || !system)
        return std::nullopt;
    return ProcessStat{std::string(line.substr(open + 1, close - open - 1)), *user + *system};
}

ProcessStatFiles::ProcessStatFiles(std::filesystem::path root)
    : root_(std::move(root))
    , capacity_(fileCapacity())
{
}

ProcessStatFiles::~ProcessStatFiles()
{
    closeAll();
}

std::vector<std::int32_t> ProcessStatFiles::processIds(const std::filesystem::path& root)
{
    std::vector<std::int32_t> pids;
    DIR* folder = ::opendir((root / "proc").c_str());
    if (!folder)
        return pids;
    while (const dirent* entry = ::readdir(folder)) {
        const auto number = kernelfiles::number(entry->d_name);
        if (number && *number > 0 && *number <= 0x7FFFFFFF)
            pids.push_back(static_cast<std::int32_t>(*number));
    }
    ::closedir(folder);
    return pids;
}

std::optional<ProcessStat> ProcessStatFiles::readFrom(int fd)
{
    char buffer[1024];
    ssize_t got;
    do {
        got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    } while (got < 0 && errno == EINTR);
    if (got <= 0)
        return std::nullopt;
    return parseProcessStat(std::string_view(buffer, static_cast<std::size_t>(got)));
}

std::optional<ProcessStat> ProcessStatFiles::stat(std::int32_t pid)
{
    if (const auto kept = files_.find(pid); kept != files_.end()) {
        if (auto read = readFrom(kept->second))
            return read;
        // Gone, or another process under the same id: open it anew.
        ::close(kept->second);
        files_.erase(kept);
    }
    const int fd = openStat(root_, pid);
    if (fd < 0)
        return std::nullopt;
    auto read = readFrom(fd);
    if (read && files_.size() < capacity_)
        files_.emplace(pid, fd);
    else
        ::close(fd);
    return read;
}

void ProcessStatFiles::keepOnly(const std::vector<std::int32_t>& pids)
{
    const std::unordered_set<std::int32_t> listed(pids.begin(), pids.end());
    for (auto it = files_.begin(); it != files_.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        ::close(it->second);
        it = files_.erase(it);
    }
}

void ProcessStatFiles::closeAll()
{
    for (const auto& [pid, fd] : files_)
        ::close(fd);
    files_.clear();
}

std::optional<std::string> applicationName(desktop::Workspace& workspace, std::int32_t pid)
{
    for (const auto& application : workspace.runningApplications()) {
        if (application.pid == pid && !application.name.empty())
            return application.name;
    }
    return std::nullopt;
}

} // namespace quillmere

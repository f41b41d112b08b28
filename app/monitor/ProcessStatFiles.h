#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillmere {

namespace desktop {
class Workspace;
}

// One process's line of proc/<pid>/stat: its name and its CPU time.
struct ProcessStat {
    std::string name;
    // utime + stime, in clock ticks.
    std::uint64_t ticks = 0;
};

// The name and times of a stat line ("42 (a) (b) S 1 … utime stime …"):
// the name is everything between the first "(" and the last ")", the
// numbers are counted after that last ")". Nothing for a malformed line.
std::optional<ProcessStat> parseProcessStat(std::string_view line);

// The stat files of the processes, kept open between reads so that a
// ranking costs one read per process. A process that is gone is dropped.
class ProcessStatFiles {
public:
    explicit ProcessStatFiles(std::filesystem::path root);
    ~ProcessStatFiles();
    ProcessStatFiles(const ProcessStatFiles&) = delete;
    ProcessStatFiles& operator=(const ProcessStatFiles&) = delete;

    // The numeric folders of root/proc.
    static std::vector<std::int32_t> processIds(const std::filesystem::path& root);

    // The process's stat line, read through its kept file when there is one.
    std::optional<ProcessStat> stat(std::int32_t pid);
    // Closes the files of processes not in the list.
    void keepOnly(const std::vector<std::int32_t>& pids);
    void closeAll();
    std::size_t openFiles() const { return files_.size(); }

private:
    std::optional<ProcessStat> readFrom(int fd);

    std::unordered_map<std::int32_t, int> files_;
    std::filesystem::path root_;
    std::size_t capacity_;
};

// The name of the running application with that process id, if any.
std::optional<std::string> applicationName(desktop::Workspace& workspace, std::int32_t pid);

} // namespace quillmere

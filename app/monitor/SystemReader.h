#pragma once

#include "core/menubar/SystemStats.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quillmere {

namespace desktop {
class Workspace;
}

class ProcessStatFiles;

// The machine's readings, from the kernel's files below a root folder ("/",
// or the folder QUILLMERE_SYSTEM_ROOT names). A file that is missing or
// does not read as expected makes its reading absent; nothing throws.
// Tests derive from it to hand the sampler readings of their own.
class SystemReader {
public:
    struct ProcessTime {
        std::string name;
        // User plus system time in nanoseconds.
        std::uint64_t nanos = 0;
        friend bool operator==(const ProcessTime&, const ProcessTime&) = default;
    };
    using ProcessTimes = std::map<std::int32_t, ProcessTime>;

    // Reads below `root`; the workspace names the processes that are
    // applications (none: the names in the kernel's files).
    explicit SystemReader(std::filesystem::path root = defaultRoot(), desktop::Workspace* workspace = nullptr);
    virtual ~SystemReader();
    SystemReader(const SystemReader&) = delete;
    SystemReader& operator=(const SystemReader&) = delete;

    // "/" unless QUILLMERE_SYSTEM_ROOT names a folder.
    static std::filesystem::path defaultRoot();

    virtual std::optional<SystemStats::CPUTicks> cpuTicks();
    virtual std::optional<SystemStats::Memory> memory();
    virtual std::optional<SystemStats::NetworkCounters> network();
    virtual std::optional<SystemStats::Battery> battery();
    virtual std::string name(std::int32_t pid);
    // Every process still there at the end of the read; empty on failure.
    virtual ProcessTimes processTimes();
    // Gives back what the process reads keep open between samples.
    virtual void releaseProcessFiles();

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    desktop::Workspace* workspace_;
    std::unique_ptr<ProcessStatFiles> processFiles_;
};

} // namespace quillmere

#include "app/monitor/SystemReader.h"

#include "app/monitor/ProcessStatFiles.h"
#include "platform/desktop/Workspace.h"

#include <unistd.h>

#include <unordered_map>

namespace quillmere {

namespace {

std::uint64_t nanosPerTick()
{
    const long ticks = ::sysconf(_SC_CLK_TCK);
    return ticks > 0 ? 1'000'000'000ull / static_cast<std::uint64_t>(ticks) : 10'000'000ull;
}

} // namespace

SystemReader::ProcessTimes SystemReader::processTimes()
{
    static const std::uint64_t tickNanos = nanosPerTick();
    const auto pids = ProcessStatFiles::processIds(root_);
    processFiles_->keepOnly(pids);

    // Applications once per read, not once per process.
    std::unordered_map<std::int32_t, std::string> applications;
    if (workspace_) {
        for (const auto& application : workspace_->runningApplications()) {
            if (!application.name.empty())
                applications.emplace(static_cast<std::int32_t>(application.pid), application.name);
        }
    }

    ProcessTimes times;
    for (const std::int32_t pid : pids) {
        auto stat = processFiles_->stat(pid);
        if (!stat)
            continue; // gone while reading
        ProcessTime& entry = times[pid];
        if (const auto application = applications.find(pid); application != applications.end())
            entry.name = application->second;
        else if (!stat->name.empty())
            entry.name = std::move(stat->name);
        else
            entry.name = "pid " + std::to_string(pid);
        // Ticks times the nanoseconds of one tick: the product of the two
        // big numbers first would leave 64 bits.
        entry.nanos = stat->ticks * tickNanos;
    }
    return times;
}

} // namespace quillmere

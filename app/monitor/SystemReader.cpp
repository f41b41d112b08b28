#include "app/monitor/SystemReader.h"

#include "app/monitor/KernelFiles.h"
#include "app/monitor/ProcessStatFiles.h"

#include <cstdlib>
#include <unordered_map>

namespace quillmere {

namespace {

constexpr std::uint64_t loopbackFlag = 0x8;

// "Name:   1234 kB" lines of meminfo, in kB.
std::unordered_map<std::string_view, std::uint64_t> meminfoFields(std::string_view text)
{
    std::unordered_map<std::string_view, std::uint64_t> fields;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const auto values = kernelfiles::words(line.substr(colon + 1));
        if (values.empty())
            continue;
        if (const auto value = kernelfiles::number(values[0]))
            fields[line.substr(0, colon)] = *value;
    }
    return fields;
}

bool isLoopback(const std::filesystem::path& root, std::string_view name)
{
    // The interface's flags in hex ("0x1003"); without them only "lo" is.
    const auto flags = kernelfiles::firstLine(root / "sys/class/net" / std::string(name) / "flags");
    if (flags && flags->size() > 2 && flags->starts_with("0x")) {
        char* end = nullptr;
        const std::uint64_t value = std::strtoull(flags->c_str() + 2, &end, 16);
        if (end && *end == '\0')
            return (value & loopbackFlag) != 0;
    }
    return name == "lo";
}

} // namespace

SystemReader::SystemReader(std::filesystem::path root, desktop::Workspace* workspace)
    : root_(std::move(root))
    , workspace_(workspace)
    , processFiles_(std::make_unique<ProcessStatFiles>(root_))
{
}

SystemReader::~SystemReader() = default;

std::filesystem::path SystemReader::defaultRoot()
{
    const char* root = std::getenv("QUILLMERE_SYSTEM_ROOT");
    return root && *root ? std::filesystem::path(root) : std::filesystem::path("/");
}

std::optional<SystemStats::CPUTicks> SystemReader::cpuTicks()
{
    const auto text = kernelfiles::read(root_ / "proc/stat");
    if (!text)
        return std::nullopt;
    for (std::size_t at = 0; at < text->size();) {
        const std::size_t end = std::min(text->find('\n', at), text->size());
        const auto fields = kernelfiles::words(std::string_view(*text).substr(at, end - at));
        at = end + 1;
        if (fields.empty() || fields[0] != "cpu")
            continue;
        // user nice system idle iowait irq softirq steal (guest and
        // guest_nice are already counted in user and nice).
        std::uint64_t values[8] = {};
        const std::size_t count = std::min<std::size_t>(fields.size() - 1, 8);
        if (count < 4)
            return std::nullopt;
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = kernelfiles::number(fields[i + 1]);
            if (!value)
                return std::nullopt;
            values[i] = *value;
        }
        SystemStats::CPUTicks ticks;
        ticks.user = values[0];
        ticks.nice = values[1];
        ticks.system = values[2] + values[5] + values[6] + values[7];
        ticks.idle = values[3] + values[4];
        return ticks;
    }
    return std::nullopt;
}

std::optional<SystemStats::Memory> SystemReader::memory()
{
    const auto text = kernelfiles::read(root_ / "proc/meminfo");
    if (!text)
        return std::nullopt;
    const auto fields = meminfoFields(*text);
    const auto field = [&fields](std::string_view name) {
        const auto found = fields.find(name);
        return found == fields.end() ? std::uint64_t{0} : found->second;
    };
    if (!fields.contains("MemTotal") || !fields.contains("MemAvailable"))
        return std::nullopt;
    const std::uint64_t total = field("MemTotal");
    const std::uint64_t available = std::min(field("MemAvailable"), total);

    // Counted in kB, so the page size is 1024.
    SystemStats::MemoryPages pages;
    pages.free = field("MemFree");
    pages.active = field("Active");
    pages.inactive = field("Inactive");
    pages.wired = field("SUnreclaim") + field("KernelStack") + field("PageTables");
    pages.compressed = field("Zswap");
    const std::uint64_t inUse = total - available;
    const std::uint64_t kernel = pages.wired + pages.compressed;
    pages.internalPages = inUse > kernel ? inUse - kernel : 0;
    pages.purgeable = 0;
    pages.external = field("Buffers") + field("Cached") + field("SReclaimable");
    return SystemStats::memory(pages, 1024, total * 1024);
}

std::optional<SystemStats::NetworkCounters> SystemReader::network()
{
    const auto text = kernelfiles::read(root_ / "proc/net/dev");
    if (!text || text->empty())
        return std::nullopt;
    // Two heading lines, then one line per interface: "name: received … sent …".
    if (text->substr(0, text->find('\n')).find('|') == std::string::npos)
        return std::nullopt;
    SystemStats::NetworkCounters counters;
    for (std::size_t at = 0; at < text->size();) {
        const std::size_t end = std::min(text->find('\n', at), text->size());
        const std::string_view line = std::string_view(*text).substr(at, end - at);
        at = end + 1;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const auto nameWords = kernelfiles::words(line.substr(0, colon));
        const auto values = kernelfiles::words(line.substr(colon + 1));
        if (nameWords.size() != 1 || values.size() < 9)
            continue;
        const std::string_view name = nameWords[0];
        if (name.find('/') != std::string_view::npos || name == "." || name == ".." || isLoopback(root_, name))
            continue;
        const auto received = kernelfiles::number(values[0]);
        const auto sent = kernelfiles::number(values[8]);
        if (!received || !sent)
            continue;
        // Sums wrap like the counters they add up.
        counters.received += *received;
        counters.sent += *sent;
    }
    return counters;
}

std::string SystemReader::name(std::int32_t pid)
{
    if (workspace_) {
        if (auto found = applicationName(*workspace_, pid))
            return *found;
    }
    if (auto stat = processFiles_->stat(pid)) {
        if (!stat->name.empty())
            return stat->name;
    }
    return "pid " + std::to_string(pid);
}

void SystemReader::releaseProcessFiles()
{
    processFiles_->closeAll();
}

} // namespace quillmere

#include "app/monitor/SystemReader.h"

#include "app/monitor/KernelFiles.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace quillmere {

namespace {

namespace fs = std::filesystem;

std::string text(const fs::path& supply, const char* name)
{
    return kernelfiles::firstLine(supply / name).value_or("");
}

std::optional<std::uint64_t> value(const fs::path& supply, const char* name)
{
    return kernelfiles::numberIn(supply / name);
}

bool isUsbType(const std::string& type)
{
    return type.starts_with("USB");
}

// The whole percent of now over full; nothing without a full value.
std::optional<int> share(std::optional<std::uint64_t> now, std::optional<std::uint64_t> full)
{
    if (!now || !full || *full == 0)
        return std::nullopt;
    const std::uint64_t percent = std::min<std::uint64_t>(*now, UINT64_MAX / 100) * 100 / *full;
    return static_cast<int>(std::min<std::uint64_t>(percent, 1000));
}

std::optional<int> minutesLeft(const fs::path& supply, bool charging)
{
    if (const auto seconds = value(supply, charging ? "time_to_full_now" : "time_to_empty_now"))
        return static_cast<int>(std::min<std::uint64_t>(*seconds / 60, INT32_MAX));
    // Otherwise what remains to fill or to use, at the present draw.
    for (const auto& [nowName, fullName, rateName] :
         {std::tuple{"energy_now", "energy_full", "power_now"}, std::tuple{"charge_now", "charge_full", "current_now"}}) {
        const auto now = value(supply, nowName);
        const auto rate = value(supply, rateName);
        if (!now || !rate || *rate == 0)
            continue;
        std::uint64_t remaining = *now;
        if (charging) {
            const auto full = value(supply, fullName);
            if (!full)
                continue;
            remaining = *full > *now ? *full - *now : 0;
        }
        const double minutes = static_cast<double>(remaining) / static_cast<double>(*rate) * 60.0;
        return static_cast<int>(std::min(minutes, static_cast<double>(INT32_MAX)));
    }
    return std::nullopt;
}

} // namespace

std::optional<SystemStats::Battery> SystemReader::battery()
{
    std::vector<fs::path> supplies;
    std::error_code error;
    for (fs::directory_iterator it(root_ / "sys/class/power_supply", error), end; !error && it != end;
         it.increment(error))
        supplies.push_back(it->path());
    std::sort(supplies.begin(), supplies.end());

    // Plugged in: some mains or USB supply is online; a tree without such
    // supplies has only the battery's own word for it.
    std::optional<bool> externalOnline;
    for (const auto& supply : supplies) {
        const std::string type = text(supply, "type");
        if (type == "Mains" || isUsbType(type))
            externalOnline = externalOnline.value_or(false) || value(supply, "online").value_or(0) == 1;
    }

    for (const auto& supply : supplies) {
        if (text(supply, "type") != "Battery" || text(supply, "scope") == "Device")
            continue;
        auto percent = share(value(supply, "energy_now"), value(supply, "energy_full"));
        if (!percent)
            percent = share(value(supply, "charge_now"), value(supply, "charge_full"));
        if (!percent) {
            if (const auto capacity = value(supply, "capacity"))
                percent = static_cast<int>(std::min<std::uint64_t>(*capacity, 1000));
        }
        if (!percent)
            continue;
        const std::string status = text(supply, "status");
        SystemStats::Battery battery;
        battery.percent = *percent;
        battery.charging = status == "Charging";
        battery.pluggedIn = externalOnline.value_or(status != "Discharging");
        // On the mains and not charging there is nothing to count down.
        if (!(battery.pluggedIn && !battery.charging)) {
            if (const auto minutes = minutesLeft(supply, battery.charging); minutes && *minutes >= 1)
                battery.minutes = *minutes;
        }
        return battery;
    }
    return std::nullopt;
}

} // namespace quillmere

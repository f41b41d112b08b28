#include "core/settingsfile/ConfigGroup.h"

#include <array>

namespace quillmere::configgroup {

namespace {

constexpr std::array<std::string_view, 12> kNames = {
    "watermarks", "redaction", "editor", "backdrop", "shortcuts", "saving",
    "capture", "recording", "clipboard", "snippets", "menuBar", "monitor",
};

} // namespace

const std::vector<ConfigGroup>& allCases()
{
    static const std::vector<ConfigGroup> all = [] {
        std::vector<ConfigGroup> groups;
        for (std::size_t i = 0; i < kNames.size(); ++i)
            groups.push_back(static_cast<ConfigGroup>(i));
        return groups;
    }();
    return all;
}

std::string_view rawValue(ConfigGroup group)
{
    return kNames[static_cast<std::size_t>(group)];
}

std::optional<ConfigGroup> fromRawValue(std::string_view raw)
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == raw)
            return static_cast<ConfigGroup>(i);
    }
    return std::nullopt;
}

} // namespace quillmere::configgroup

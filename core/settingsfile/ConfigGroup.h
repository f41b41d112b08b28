#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace quillmere {

// The setting groups a settings file is applied by.
enum class ConfigGroup {
    watermarks, redaction, editor, backdrop, shortcuts, saving,
    capture, recording, clipboard, snippets, menuBar, monitor,
};

namespace configgroup {

const std::vector<ConfigGroup>& allCases();
std::string_view rawValue(ConfigGroup group);
std::optional<ConfigGroup> fromRawValue(std::string_view raw);

} // namespace configgroup

} // namespace quillmere

#pragma once

#include "core/settingsfile/ConfigGroup.h"
#include "core/settingsfile/ConfigValue.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillmere {

// One carried preference: its key, group and validation rule.
struct ConfigSetting {
    struct Choice { std::vector<double> numbers; };
    struct Range { double lower; double upper; };
    struct Word { std::vector<std::string> texts; };
    struct AppRules { std::vector<std::string> names; };
    struct Bool {};
    struct Apps {};
    using Rule = std::variant<Choice, Range, Word, AppRules, Bool, Apps>;

    std::string key;
    ConfigGroup group;
    Rule rule;

    // The value to store for this preference, or nothing when it is refused.
    std::optional<ConfigValue> accept(const ConfigValue& value) const;

    // 1 to 255 ASCII letters, digits, ".", "-" or "_".
    static bool isAppIdentifier(std::string_view text);
};

} // namespace quillmere

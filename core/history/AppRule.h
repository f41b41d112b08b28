#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillmere {

// The per-application recording rule the user chooses. Applications without
// a rule count as `normal`.
enum class AppRule { normal, hourly, skip };

inline constexpr std::array<AppRule, 3> allAppRules{AppRule::normal, AppRule::hourly, AppRule::skip};

std::string_view rawValue(AppRule rule);

// Exact and case-sensitive; any other text gives nothing.
std::optional<AppRule> appRuleFromRawValue(std::string_view rawValue);

} // namespace quillmere

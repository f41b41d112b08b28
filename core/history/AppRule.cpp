#include "core/history/AppRule.h"

namespace quillmere {

std::string_view rawValue(AppRule rule)
{
    switch (rule) {
    case AppRule::normal: return "normal";
    case AppRule::hourly: return "hourly";
    case AppRule::skip: return "skip";
    }
    return "normal";
}

std::optional<AppRule> appRuleFromRawValue(std::string_view rawValue)
{
    for (const auto rule : allAppRules) {
        if (quillmere::rawValue(rule) == rawValue)
            return rule;
    }
    return std::nullopt;
}

} // namespace quillmere

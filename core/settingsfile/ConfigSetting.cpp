#include "core/settingsfile/ConfigSetting.h"

#include "core/support/Characters.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quillmere {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

constexpr std::size_t kMaxAppRules = 200;
constexpr std::size_t kMaxApps = 100;

bool contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return chars::canonicallyEqual(t, text); });
}

} // namespace

bool ConfigSetting::isAppIdentifier(std::string_view text)
{
    if (text.empty() || text.size() > 255)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    });
}

std::optional<ConfigValue> ConfigSetting::accept(const ConfigValue& value) const
{
    return std::visit(
        Overloaded{
            [&](const Choice& choice) -> std::optional<ConfigValue> {
                const auto number = value.asNumber();
                if (number && std::find(choice.numbers.begin(), choice.numbers.end(), *number) != choice.numbers.end())
                    return value;
                return std::nullopt;
            },
            [&](const Range& range) -> std::optional<ConfigValue> {
                const auto number = value.asNumber();
                if (!number || !std::isfinite(*number))
                    return std::nullopt;
                if (*number <= range.lower)
                    return ConfigValue::number(range.lower);
                if (*number > range.upper)
                    return ConfigValue::number(range.upper);
                return value;
            },
            [&](const Word& word) -> std::optional<ConfigValue> {
                const auto text = value.asText();
                if (text && contains(word.texts, *text))
                    return value;
                return std::nullopt;
            },
            [&](const AppRules& rules) -> std::optional<ConfigValue> {
                const auto map = value.asMap();
                if (!map)
                    return std::nullopt;
                ConfigValue::Map kept;
                for (const auto& [app, rule] : *map) {
                    if (kept.size() == kMaxAppRules)
                        break;
                    if (isAppIdentifier(app) && contains(rules.names, rule))
                        kept.emplace(app, rule);
                }
                return ConfigValue::map(std::move(kept));
            },
            [&](const Bool&) -> std::optional<ConfigValue> {
                if (value.asBool())
                    return value;
                return std::nullopt;
            },
            [&](const Apps&) -> std::optional<ConfigValue> {
                const auto list = value.asList();
                if (!list)
                    return std::nullopt;
                ConfigValue::List kept;
                std::set<std::string> seen;
                for (const auto& app : *list) {
                    if (kept.size() == kMaxApps)
                        break;
                    if (isAppIdentifier(app) && seen.insert(app).second)
                        kept.push_back(app);
                }
                return ConfigValue::list(std::move(kept));
            },
        },
        rule);
}

} // namespace quillmere

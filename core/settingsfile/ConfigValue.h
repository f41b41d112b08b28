#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillmere {

// One carried preference value of a settings file.
class ConfigValue {
public:
    using List = std::vector<std::string>;
    using Map = std::map<std::string, std::string>;
    struct Unknown {};

    ConfigValue() = default; // unknown
    static ConfigValue boolean(bool value);
    static ConfigValue number(double value);
    static ConfigValue text(std::string value);
    static ConfigValue list(List value);
    static ConfigValue map(Map value);
    static ConfigValue unknown() { return ConfigValue(); }

    std::optional<bool> asBool() const;
    std::optional<double> asNumber() const;
    std::optional<std::string> asText() const;
    std::optional<List> asList() const;
    std::optional<Map> asMap() const;
    bool isUnknown() const { return storage_.index() == 5; }

    // Never fails: boolean, number, string, array of strings, object of strings, else unknown.
    static ConfigValue fromJson(const nlohmann::json& value);
    nlohmann::ordered_json toJson() const;

    // Same case and equal payload; texts compare under canonical equivalence,
    // numbers by floating-point equality (NaN equals nothing).
    friend bool operator==(const ConfigValue& a, const ConfigValue& b);

private:
    using Storage = std::variant<bool, double, std::string, List, Map, Unknown>;

    Storage storage_{std::in_place_index<5>};
};

} // namespace quillmere

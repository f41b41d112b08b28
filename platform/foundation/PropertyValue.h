#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillmere {

// A moment as property lists keep it: seconds since 2001-01-01 UTC.
struct PropertyDate {
    double secondsSince2001 = 0;
    friend bool operator==(const PropertyDate&, const PropertyDate&) = default;
};

using PropertyData = std::vector<std::uint8_t>;

// One value of a property list: the kinds user defaults and bundle property
// lists hold.
class PropertyValue {
public:
    using Array = std::vector<PropertyValue>;
    using Dictionary = std::map<std::string, PropertyValue>;
    using Storage = std::variant<bool, std::int64_t, double, std::string, PropertyData, PropertyDate, Array, Dictionary>;

    PropertyValue() : storage_(Dictionary{}) {}
    PropertyValue(bool value) : storage_(value) {}
    PropertyValue(int value) : storage_(std::int64_t{value}) {}
    PropertyValue(std::int64_t value) : storage_(value) {}
    PropertyValue(double value) : storage_(value) {}
    PropertyValue(std::string value) : storage_(std::move(value)) {}
    PropertyValue(const char* value) : storage_(std::string(value)) {}
    PropertyValue(PropertyData value) : storage_(std::move(value)) {}
    PropertyValue(PropertyDate value) : storage_(value) {}
    PropertyValue(Array value) : storage_(std::move(value)) {}
    PropertyValue(Dictionary value) : storage_(std::move(value)) {}

    template <class T> bool is() const { return std::holds_alternative<T>(storage_); }
    template <class T> const T* get() const { return std::get_if<T>(&storage_); }
    template <class T> T* get() { return std::get_if<T>(&storage_); }

    const Storage& storage() const { return storage_; }

    // Booleans, integers and reals are all numbers, as the platform sees them.
    bool isNumber() const { return is<bool>() || is<std::int64_t>() || is<double>(); }
    std::optional<double> number() const;

    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;

private:
    Storage storage_;
};

} // namespace quillmere

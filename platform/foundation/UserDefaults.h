#pragma once

#include "platform/foundation/PropertyValue.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// One preferences domain: a property list at <folder>/<domain>.plist
// (binary). Every change rewrites the file atomically, after reading it
// afresh so that changes made meanwhile by other handles of the same domain
// survive. Reads answer from memory; synchronize() reads the file again.
class UserDefaults {
public:
    // The domain in the user's config folder ($XDG_CONFIG_HOME/quillmere).
    explicit UserDefaults(std::string domain);
    UserDefaults(std::string domain, std::filesystem::path folder);

    static std::filesystem::path defaultFolder();

    const std::string& domain() const { return domain_; }
    const std::filesystem::path& filePath() const { return path_; }

    std::optional<PropertyValue> object(std::string_view key) const;
    const PropertyValue::Dictionary& dictionaryRepresentation() const { return values_; }

    // Platform-style typed accessors.
    bool boolForKey(std::string_view key) const; // missing: false
    std::int64_t integerForKey(std::string_view key) const; // missing: 0
    double doubleForKey(std::string_view key) const; // missing: 0
    std::optional<std::string> stringForKey(std::string_view key) const; // numbers as decimal text
    std::optional<PropertyData> dataForKey(std::string_view key) const;
    std::optional<PropertyValue::Array> arrayForKey(std::string_view key) const;
    std::optional<PropertyValue::Dictionary> dictionaryForKey(std::string_view key) const;
    std::optional<std::vector<std::string>> stringArrayForKey(std::string_view key) const;

    // Each writes the file; a failed write leaves memory and file as they were
    // and returns false. So does a value the file cannot hold exactly: text
    // (keys too) with NUL bytes or invalid UTF-8, a date outside 1933-2069
    // or finer than a microsecond, NaN, nesting deeper than the reader takes.
    bool set(std::string_view key, PropertyValue value);
    bool setBool(std::string_view key, bool value) { return set(key, PropertyValue(value)); }
    bool setInteger(std::string_view key, std::int64_t value) { return set(key, PropertyValue(value)); }
    bool setDouble(std::string_view key, double value) { return set(key, PropertyValue(value)); }
    bool setString(std::string_view key, std::string value) { return set(key, PropertyValue(std::move(value))); }
    bool remove(std::string_view key);
    // Sets every key of the dictionary in one write: all or none.
    bool setValues(const PropertyValue::Dictionary& values);

    // Reads the file again; false when it exists but cannot be read.
    bool synchronize();

private:
    // Which file the path names, as far as a change needs to know whether
    // another handle replaced it: every write replaces it by a new file.
    struct FileMark {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        friend bool operator==(const FileMark&, const FileMark&) = default;
    };
    std::optional<FileMark> markOfFile() const;

    bool change(std::string_view key, const std::optional<PropertyValue>& value);
    bool write(PropertyValue::Dictionary next);
    std::optional<PropertyValue::Dictionary> readStored() const;
    PropertyValue::Dictionary currentStored() const;

    std::string domain_;
    std::filesystem::path path_;
    PropertyValue::Dictionary values_;
    // The file as this handle last read or wrote it: while it is still that
    // file, `values_` is what it holds.
    std::optional<FileMark> mark_;
};

// The platform's text-to-number and text-to-Boolean readings.
namespace defaults_conversion {
bool textAsBool(std::string_view text);
std::int64_t textAsInteger(std::string_view text);
double textAsDouble(std::string_view text);
std::string numberAsText(const PropertyValue& number);
} // namespace defaults_conversion

} // namespace quillmere

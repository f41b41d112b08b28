#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>

// Reading typed values out of parsed JSON the way the platform's decoder
// does: integers may be written with a zero fraction, null counts as absent.
namespace quillmere::json {

// Why a stored value could not be decoded.
class DecodingError : public std::runtime_error {
public:
    enum class Kind { keyNotFound, typeMismatch, dataCorrupted };

    DecodingError(Kind kind, const std::string& description)
        : std::runtime_error(description)
        , kind_(kind)
    {
    }

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The value as a whole number when it is one that fits; otherwise nothing.
std::optional<std::int64_t> asInt64(const nlohmann::json& value);
std::optional<std::uint64_t> asUInt64(const nlohmann::json& value);

// The member, or nothing when it is absent or null (also when `object` is no object).
const nlohmann::json* member(const nlohmann::json& object, const char* key);

// Required members; they throw DecodingError when absent or mistyped.
const nlohmann::json& required(const nlohmann::json& object, const char* key);
std::string requiredString(const nlohmann::json& object, const char* key);
double requiredDouble(const nlohmann::json& object, const char* key);

[[noreturn]] void throwMismatch(const char* key, const char* expected);

// Which of `names` an enumeration with payloads is stored under: the object
// must hold exactly one of them (other keys are ignored); throws
// DecodingError (typeMismatch) otherwise.
std::size_t caseIndex(const nlohmann::json& object, std::span<const std::string_view> names);

// True when nesting stays within `maxDepth` levels; scans without parsing.
bool nestingWithin(std::string_view text, std::size_t maxDepth);

} // namespace quillmere::json

#pragma once

#include "platform/foundation/UserDefaults.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules by which stored preference values are read, each falling back to
// the given default when the stored value is missing or of the wrong kind.
namespace quillmere::preference_reading {

// "value": only a number that is exactly a Boolean (0 or 1).
bool valueBool(const UserDefaults& defaults, std::string_view key, bool fallback);
// "value": only a whole number within range.
int valueInt(const UserDefaults& defaults, std::string_view key, int fallback);
// "value": any number.
double valueReal(const UserDefaults& defaults, std::string_view key, double fallback);
// "bool": the Boolean accessor (missing reads as false).
bool accessorBool(const UserDefaults& defaults, std::string_view key);
// "int": the integer accessor (missing reads as 0), clamped into range.
int accessorInt(const UserDefaults& defaults, std::string_view key);
// "text": the string accessor.
std::string text(const UserDefaults& defaults, std::string_view key, std::string_view fallback);
// Data values only, as bytes.
std::optional<std::string> data(const UserDefaults& defaults, std::string_view key);

} // namespace quillmere::preference_reading

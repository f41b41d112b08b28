#pragma once

#include "platform/foundation/PropertyValue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::propertylist {

enum class Format { binary, xml };

// Reads binary or XML property lists; nothing when the bytes are not one.
std::optional<PropertyValue> decode(std::string_view bytes);
std::string encode(const PropertyValue& value, Format format);

// Nothing when the file is missing, unreadable or not a property list.
std::optional<PropertyValue> readFile(const std::filesystem::path& path);

} // namespace quillmere::propertylist

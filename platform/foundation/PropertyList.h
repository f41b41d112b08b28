#pragma once

#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/PropertyValue.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::propertylist {

enum class Format { binary, xml };

// Reads binary or XML property lists; nothing when the bytes are not one or
// the file is damaged: nested deeper than maxNesting, standing for more than
// maxValues values, or holding texts that are not valid UTF-8 or hold NUL.
std::optional<PropertyValue> decode(std::string_view bytes);
std::string encode(const PropertyValue& value, Format format);

// Nothing when the file is missing, unreadable, not a regular file, larger
// than maxBytes or not a property list.
std::optional<PropertyValue> readFile(const std::filesystem::path& path, std::size_t maxBytes = maxDomainFileBytes);

} // namespace quillmere::propertylist

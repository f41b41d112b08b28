#pragma once

#include "platform/foundation/PropertyValue.h"

#include <optional>
#include <string_view>

namespace quillmere::propertylist {

// Reads the binary form ("bplist00"). Nothing for a damaged file, including
// one nested deeper than maxNesting, one whose shared objects stand for more
// than maxValues values, and one whose texts are not valid Unicode or hold a
// NUL character.
std::optional<PropertyValue> decodeBinary(std::string_view bytes);

} // namespace quillmere::propertylist

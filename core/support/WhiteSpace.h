#pragma once

#include "core/support/CharacterClass.h"

// The old name of charset::trimUnicodeWhiteSpace, kept until its last user
// (the clip store) moves over.
namespace quillmere::text {

inline std::string_view trimWhiteSpace(std::string_view text)
{
    return charset::trimUnicodeWhiteSpace(text);
}

} // namespace quillmere::text

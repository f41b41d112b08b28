#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// Text split at line breaks (and tabs, when asked), empty pieces dropped,
// the rest joined by single spaces and trimmed of spaces and tabs at both
// ends. Invalid UTF-8 reads as U+FFFD.
std::string singleLine(std::string_view text, bool splitAtTabs);

} // namespace quillmere

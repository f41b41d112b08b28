#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// The punctuation style recognised text is rewritten into.
enum class ScreenshotPunctuation { chinese, english };

// Rewrites the punctuation of `text` into `style`, leaving links, e-mail
// addresses, numbers and dotted names untouched.
std::string convert(ScreenshotPunctuation style, std::string_view text);

} // namespace quillmere

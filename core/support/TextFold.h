#pragma once

#include <string>
#include <string_view>

namespace quillmere::text {

// The one folding for search: width, compatibility forms, case and
// diacritics are ignored; kana voicing marks are kept so that か and が
// stay apart. Used on stored search bodies and on search input alike.
std::string foldForSearch(std::string_view text);

} // namespace quillmere::text

#pragma once

#include <cstddef>
#include <string_view>

namespace quillmere::propertylist {

// Whether the arrays and dictionaries of an XML property list nest no deeper
// than the bound, judged from the text alone so that nothing deeper is ever
// built. Comments, CDATA sections and declarations are skipped as an XML
// reader skips them; an unterminated one counts as too deep.
bool xmlNestingWithin(std::string_view xml, std::size_t bound);

} // namespace quillmere::propertylist

#pragma once

#include <cstddef>
#include <string_view>

namespace quillmere::propertylist {

// Whether the arrays and dictionaries of an XML property list nest no deeper
// than maxDepth and it has at most maxElements elements, judged from the
// text alone so that nothing larger is ever built. Comments, CDATA sections and declarations are skipped as an XML
// reader skips them; an unterminated one counts as too deep.
bool xmlShapeWithin(std::string_view xml, std::size_t maxDepth, std::size_t maxElements);

} // namespace quillmere::propertylist

#pragma once

#include "platform/foundation/StyledText.h"

#include <string>

namespace quillmere::styled {

// The document as RTF 1 in 7-bit ASCII: sizes in half points, colours and
// fonts in tables, links as HYPERLINK fields, every character beyond ASCII
// as \uN? (a signed 16-bit unit, two for characters beyond the BMP).
std::string rtf(const Document& document);

} // namespace quillmere::styled

#pragma once

#include "platform/foundation/StyledText.h"

#include <optional>
#include <string>
#include <string_view>

// HTML from the pasteboard as rich text. The import loads nothing the page
// names (no pictures, style sheets or other files, local or remote): a copy
// must not make the app read a file or a device, or reach the network.
// Safe on any thread while a QGuiApplication exists.
namespace quillmere::HtmlImport {

// The HTML's text with its styles; nothing when it holds no visible text.
std::optional<styled::Document> documentFromHtml(std::string_view html);

// The same as RTF; nothing when it holds no visible text.
std::optional<std::string> rtfFromHtml(std::string_view html);

} // namespace quillmere::HtmlImport

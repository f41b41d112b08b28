#pragma once

#include "core/capture/ScreenshotLine.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Matching translated answers back to the recognised lines they came from,
// and sizing a translation to fill its line's box.
namespace quillmere::ScreenshotTranslation {

// An answer: the identifier it was sent with (the line index in decimal)
// and the translated text.
using Response = std::pair<std::optional<std::string>, std::string>;

// Line index → replacement text; lines without an entry keep their words.
std::map<int, std::string> replacements(const std::vector<ScreenshotLine>& lines,
                                        const std::vector<Response>& responses);

// `measured` is the size of the text drawn at font size `size`.
double fontSize(const PixelRect& box, const PixelSize& measured, double size);

} // namespace quillmere::ScreenshotTranslation

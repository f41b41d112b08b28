#pragma once

#include "core/capture/Watermark.h"

#include <optional>
#include <set>
#include <string>

namespace quillmere {

// The watermarks open editors show, so that a logo shown by an open
// editor survives the clean-up of logos no preset names: an editor may
// show a watermark whose preset is gone, or a logo another editor has
// since replaced in the shared preset. Each editor registers the place
// that holds its watermark for as long as it lives. Main thread only.
namespace LiveWatermarks {

void add(const std::optional<Watermark>& shown);
void remove(const std::optional<Watermark>& shown);

// The logo file names those watermarks show.
std::set<std::string> logos();

} // namespace LiveWatermarks
} // namespace quillmere

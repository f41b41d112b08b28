#pragma once

#include "core/history/ClipItem.h"

#include <QString>

namespace quillmere {

// A clip's one-line title: a text's or link's first non-empty line trimmed
// of spaces and tabs; "Image · " and a picture's first recognised line, else
// "Image"; a file's name, else "N files". No length limit: views cut it.
QString clipTitle(const ClipItem& item);

} // namespace quillmere

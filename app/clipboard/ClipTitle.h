#pragma once

#include "core/history/ClipItem.h"

#include <QString>

namespace quillmere {

// A clip's one-line title: a text's or link's first non-empty line trimmed
// of spaces and tabs; "Image · " and a picture's first recognised line, else
// "Image"; a file's name, else "N files". No length limit: views cut it.
QString clipTitle(const ClipItem& item);

class AppIcons;
class Localization;

// When the clip was last used, relative to `now` in the interface language
// ("yesterday"), after its source application's name and " · " when that
// application is installed.
QString clipSubtitle(const ClipItem& item, AppIcons& icons, Localization& localization, double now);

// A moment relative to `now` in the interface language.
QString relativeTime(double moment, double now, Localization& localization);

} // namespace quillmere

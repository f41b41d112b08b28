#pragma once

#include <QIcon>

#include <string_view>

namespace quillmere::desktop {

// The system symbol image of that name ("checkmark", "qrcode", …): the icon
// theme's closest icon, else the style's; a null icon for a name it lacks.
QIcon systemSymbol(std::string_view name);

} // namespace quillmere::desktop

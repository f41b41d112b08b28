#pragma once

#include "core/history/ClipLook.h"

#include <QColor>
#include <QString>

#include <string_view>

namespace quillmere {

class Localization;

// The one table of how the shelf marks a clip's look: its kind word, its
// opaque accent colour and its symbol.
namespace looks {

QString tag(const ClipLook& look, Localization& localization);
QColor accent(const ClipLook& look);
std::string_view symbol(const ClipLook& look);

// The glow of the open shelf when nothing is selected.
QColor idleTint();

} // namespace looks
} // namespace quillmere

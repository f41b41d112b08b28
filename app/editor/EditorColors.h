#pragma once

#include "core/capture/DocumentColor.h"
#include "core/capture/StrokeSize.h"

#include <QColor>
#include <QString>

// How the editor's bars show colours and sizes.
namespace quillmere {

QColor qColor(const DocumentColor& color);

// The palette colour's name in the current language: "Red" … "Black", any
// other colour "White".
QString colorName(const DocumentColor& color);

// "Small", "Medium" or "Large" in the current language.
QString sizeTitle(StrokeSize size);

} // namespace quillmere

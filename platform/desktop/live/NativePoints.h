#pragma once

#include "platform/desktop/Geometry.h"

#include <QPoint>

// Global points (y up) and the X root window's pixels. Qt keeps each
// screen's top-left corner at its native position and scales from there.
namespace quillmere::desktop::live {

QPoint nativeFromPoint(Point point);
Point pointFromNative(QPoint pixel);

} // namespace quillmere::desktop::live

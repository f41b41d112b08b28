#pragma once

#include <QRegion>

#include <optional>

class QWidget;

namespace quillmere::desktop {

// Where a top-level window takes pointer presses, in its own points (y
// down); presses elsewhere reach whatever lies below it. No region: the
// whole window, as every window starts. An empty region lets all through.
void setInputRegion(QWidget* window, const std::optional<QRegion>& region);
// The region last set on the window (both desktops keep it).
std::optional<QRegion> inputRegion(const QWidget* window);

// Whether see-through windows are blended over what lies below. Without a
// compositing manager their clear pixels paint black.
bool compositing();

} // namespace quillmere::desktop

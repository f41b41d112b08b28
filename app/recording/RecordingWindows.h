#pragma once

#include "platform/desktop/Geometry.h"

#include <memory>

class QWidget;

namespace quillmere {

class FloatingPanel;
class RecordingPanel;
class RecordingState;

// The recording's own windows at the status level, on every desktop, never
// activating the app. Each is shaped to what it draws, so a desktop without
// a compositor shows no black box around them.

// A thin frame 3 points outside the area, clicks passing through.
std::unique_ptr<FloatingPanel> makeBorderWindow(const desktop::Rect& area, RecordingState& state);
// A 150-point disc with the countdown number, centred on `on`.
std::unique_ptr<FloatingPanel> makeCountdownWindow(const desktop::Rect& on, RecordingState& state);
// The control panel at the view's fitting size (placed by the caller).
std::unique_ptr<FloatingPanel> makePanelWindow(RecordingPanel* view);

} // namespace quillmere

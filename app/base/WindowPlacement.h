#pragma once

class QWidget;

namespace quillmere {

// Moves the window, at its current size, to the middle of the primary
// screen's usable area; nothing without a screen.
void centerOnPrimaryScreen(QWidget& window);

} // namespace quillmere

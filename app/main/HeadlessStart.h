#pragma once

namespace quillmere {

class Bundle;

// With no display to talk to (neither DISPLAY nor WAYLAND_DISPLAY) and no
// platform chosen (QT_QPA_PLATFORM), the app runs headless: Qt's offscreen
// platform with the simulated screens the bundle ships. Call before the
// application object exists.
void chooseHeadlessWithoutDisplay(const Bundle& bundle);

} // namespace quillmere

#pragma once

#include "app/selftest/SuiteRig.h"
#include "platform/desktop/Screens.h"

#include <filesystem>

class QWidget;

// The live interface flow: the capture windows, the editor, a pin, scrolling
// capture, recording and typing driven the way a user would, with real
// events, on the app's own windows.
namespace quillmere {
class AnnotationModel;
class CaptureController;
class ClipStore;
} // namespace quillmere

namespace quillmere::SelfTest {

// The whole flow; its captures go to "UIHistory" in the folder.
void uiFlow(const Sinks& sinks, const std::filesystem::path& folder);

// The stages the flow hands over to, in this order, after the editor and pin.
void driveCanvas(const Sinks& sinks, QWidget& editorWindow, AnnotationModel& model,
                 const std::filesystem::path& folder);
void scrollingFlow(const Sinks& sinks, CaptureController& controller, const desktop::Screen& screen,
                   ClipStore& store);
void recordingFlow(const Sinks& sinks, CaptureController& controller, const desktop::Screen& screen,
                   const std::filesystem::path& folder);
void typingFlow(const Sinks& sinks);

} // namespace quillmere::SelfTest

#include "app/selftest/UiFlow.h"

namespace quillmere::SelfTest {

void scrollingFlow(const Sinks& sinks, CaptureController&, const desktop::Screen&, ClipStore&)
{
    sinks.skip("scrolling capture flow", "not part of this build yet");
}

} // namespace quillmere::SelfTest

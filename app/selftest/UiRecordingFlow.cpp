#include "app/selftest/UiFlow.h"

namespace quillmere::SelfTest {

void recordingFlow(const Sinks& sinks, CaptureController&, const desktop::Screen&, const std::filesystem::path&)
{
    sinks.skip("recording flow", "not part of this build yet");
}

} // namespace quillmere::SelfTest

#include "app/selftest/UiFlow.h"

namespace quillmere::SelfTest {

void typingFlow(const Sinks& sinks)
{
    sinks.skip("typing flow", "not part of this build yet");
}

} // namespace quillmere::SelfTest

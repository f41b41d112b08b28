#include "app/selftest/UiFlow.h"

namespace quillmere::SelfTest {

void uiFlow(const Sinks& sinks, const std::filesystem::path&)
{
    sinks.skip("live user-interface flow", "not part of this build yet");
}

} // namespace quillmere::SelfTest

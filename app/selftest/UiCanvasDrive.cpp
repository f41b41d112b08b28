#include "app/selftest/UiFlow.h"

namespace quillmere::SelfTest {

void driveCanvas(const Sinks& sinks, QWidget&, AnnotationModel&, const std::filesystem::path&)
{
    sinks.skip("canvas drive", "not part of this build yet");
}

} // namespace quillmere::SelfTest

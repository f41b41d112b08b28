#pragma once

#include "app/selftest/ClipboardRig.h"

namespace quillmere::SelfTest {

// A very flat screenshot in the history: edited at full resolution, and
// its preview thumbnail still tall enough for its buttons.
void editHistoryImageAndFitPreview(const ClipboardRig& rig);
// Collections as the history panel uses them; leaves "collections.png".
void collections(const ClipboardRig& rig);

} // namespace quillmere::SelfTest

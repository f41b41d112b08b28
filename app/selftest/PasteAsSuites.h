#pragma once

#include "app/selftest/ClipboardRig.h"

namespace quillmere::SelfTest {

// "Paste As" on history items: a link without tracking, pretty JSON, and
// the next ordinary paste as copied.
void pasteAs(const ClipboardRig& rig);
// Cleaning links on copy, and a capture that opens the editor right away.
void cleanLinksAndOpenEditor(const ClipboardRig& rig);

} // namespace quillmere::SelfTest

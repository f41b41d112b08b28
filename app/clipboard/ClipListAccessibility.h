#pragma once

namespace quillmere {

// Makes the history list readable: one element per row, a button labelled
// by its clip and selected with the selection, whose press pastes the clip
// as Return does. Installed once.
void installClipListAccessibility();

} // namespace quillmere

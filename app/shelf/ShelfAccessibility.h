#pragma once

class QObject;
class QAccessibleInterface;
class QString;

namespace quillmere {

// Makes the card row readable: one element per card, labelled by its clip,
// a button that is selected for the selected clip, with paste, plain paste
// and pin actions. Installed once.
void installShelfAccessibility();

} // namespace quillmere

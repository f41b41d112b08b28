#pragma once

#include "app/kit/FloatingPanel.h"

namespace quillmere {

// The see-through panel that drops from the top of a screen: the shelf's
// and the hidden-items panel's window. It floats at the status level, draws
// no background or shadow of its own, follows the pointer's moves and takes
// the keyboard without becoming a main window.
class ShelfPanel : public FloatingPanel {
    Q_OBJECT
public:
    ShelfPanel();

    bool canBecomeMain() const { return false; }
};

} // namespace quillmere

#pragma once

#include "app/capture/Selection.h"
#include "platform/desktop/KeyEvent.h"

namespace quillmere {

// What one key-down does in the overlay; every key-down is swallowed.
struct SelectionKeyAction {
    enum class Kind {
        none,
        // Mode changes to `mode`; R and P also clear the reference colour.
        switchMode,
        // Copies format `format` (0…4) of the colour under the pointer.
        copyFormat,
        // Copies the hex of the frozen pixel under the pointer.
        copyPixel,
        takeLastArea,
        cancel,
    };
    Kind kind = Kind::none;
    SelectionMode mode = SelectionMode::area;
    bool clearsReference = false;
    int format = 0;

    friend bool operator==(const SelectionKeyAction&, const SelectionKeyAction&) = default;
};

struct SelectionKeyState {
    SelectionMode mode = SelectionMode::area;
    bool allowsWindows = true;
    bool hasLastArea = false;
    bool magnifier = true;
};

SelectionKeyAction selectionKeyAction(const desktop::KeyEvent& key, const SelectionKeyState& state);

} // namespace quillmere

#pragma once

#include <string_view>

namespace quillmere::desktop::sound {

// The system alert sound ("bell" of the sound theme).
void beep();
// The camera shutter of a screenshot ("screen-capture", else
// "camera-shutter").
void shutter();
// A named sound of the system's theme.
void play(std::string_view name);

} // namespace quillmere::desktop::sound

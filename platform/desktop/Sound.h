#pragma once

#include <string_view>

namespace quillmere::desktop::sound {

// The system alert sound.
void beep();
// A named system sound, such as "Tink".
void play(std::string_view name);

} // namespace quillmere::desktop::sound

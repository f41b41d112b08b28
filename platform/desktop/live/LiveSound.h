#pragma once

#include <string>
#include <vector>

namespace quillmere::desktop::live {

// Plays the first of the freedesktop sound theme's events that exists,
// through libcanberra on a thread of its own (opening the sound server may
// take a while); the X bell when none plays.
void playThemeSound(std::vector<std::string> eventIds);

} // namespace quillmere::desktop::live

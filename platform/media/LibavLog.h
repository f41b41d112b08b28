#pragma once

namespace quillmere::media {

// libav* and x264 write their progress to standard error; keep errors only.
void quietLibraries();

} // namespace quillmere::media

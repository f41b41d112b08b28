#pragma once

#include "platform/media/MediaTime.h"

#include <vector>

namespace quillmere {

// A run of interleaved float sound frames and the moment its first frame
// is heard.
struct SoundSamples {
    media::MediaTime at;
    int channels = 1;
    std::vector<float> samples;

    int frames() const { return channels > 0 ? int(samples.size()) / channels : 0; }
};

} // namespace quillmere

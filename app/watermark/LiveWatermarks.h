#pragma once

#include <set>
#include <string>

namespace quillmere {

class AnnotationModel;

// The editor models alive in the process, so that a logo shown by an open
// editor survives the clean-up of logos no preset names: an editor may
// show a watermark whose preset is gone, or a logo another editor has
// since replaced in the shared preset. Main thread only.
namespace LiveWatermarks {

void add(const AnnotationModel& model);
void remove(const AnnotationModel& model);

// The logo file names the watermarks of those models show.
std::set<std::string> logos();

} // namespace LiveWatermarks
} // namespace quillmere

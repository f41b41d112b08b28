#pragma once

#include "core/capture/AnnotationTool.h"

#include <QString>

namespace quillmere {

// The tool's help text and accessibility label in the interface language.
QString toolTitle(AnnotationTool tool);

} // namespace quillmere

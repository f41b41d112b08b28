#pragma once

#include "app/editor/AnnotationProject.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <string_view>

namespace quillmere {

class AnnotationModel;

// Editable screenshot files as the editor sees them: a model written out, a
// file read back as a picture and the state its model restores. Errors are
// those of AnnotationProject.
namespace AnnotationProjectFile {

struct Opened {
    QImage picture; // Format_ARGB32_Premultiplied
    AnnotationProject::State state;
};

// The file's bytes for the model's unedited picture and state; the model is only read.
std::string encode(const AnnotationModel& model);
Opened decode(std::string_view bytes);
// Never blocks on a FIFO or device; regular files up to 1 GiB.
Opened read(const std::filesystem::path& path);

} // namespace AnnotationProjectFile

} // namespace quillmere

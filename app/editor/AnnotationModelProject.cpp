// The model's side of editable screenshot files.
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationProjectFile.h"

#include "app/kit/BitmapImage.h"
#include "core/support/FileError.h"

namespace quillmere {

AnnotationProjectState AnnotationModel::project() const
{
    AnnotationProjectState state;
    state.scale = scale_;
    state.edit = edit_;
    state.backdrop = backdrop_;
    state.watermark = watermark_;
    if (watermark_)
        state.context = watermarkContext_;
    state.offset = watermarkOffset_;
    return state;
}

void AnnotationModel::restore(const AnnotationProjectState& state)
{
    restoring_ = true;
    openedProject_ = true;
    setEdit(state.edit);
    setBackdrop(state.backdrop);
    setWatermark(state.watermark);
    setWatermarkOffset(state.offset);
    if (state.context)
        watermarkContext_ = *state.context;
    markCache_.reset();
    sample_.reset();
    setTool(AnnotationTool::select);
    restoring_ = false;
}

namespace AnnotationProjectFile {

namespace {

// Premultiplied, as the editor draws fastest; an app-written file still
// saves to the same bytes, as unpremultiplying and premultiplying again
// gives back every premultiplied pixel.
Opened asPicture(AnnotationProject::Opened opened)
{
    QImage picture = toImage(opened.picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        throw FileError(FileError::Code::readCorruptFile);
    return {std::move(picture), std::move(opened.state)};
}

} // namespace

std::string encode(const AnnotationModel& model)
{
    const Bitmap original = toBitmap(model.image());
    if (original.empty())
        throw FileError(FileError::Code::writeUnknown);
    return AnnotationProject::encode(original, model.project());
}

Opened decode(std::string_view bytes)
{
    return asPicture(AnnotationProject::decode(bytes));
}

Opened read(const std::filesystem::path& path)
{
    return asPicture(AnnotationProject::read(path));
}

} // namespace AnnotationProjectFile

} // namespace quillmere

#include "core/capture/AnnotationProjectState.h"

#include "core/capture/GeometryJson.h"
#include "core/support/JsonRead.h"
#include "core/support/JsonWriter.h"

#include <cmath>
#include <set>

namespace quillmere {

namespace {

using json::DecodingError;

// A state nests about ten levels; far deeper text is refused before parsing.
constexpr std::size_t kMaxNesting = 64;

constexpr double kMaxOffset = 10000;
constexpr double kMaxWidth = 1024;
constexpr double kMaxFontSize = 4096;

bool sizeFits(double size) { return size > 0 && size <= kMaxFontSize; }

bool markIsSound(const Annotation& mark)
{
    if (!(mark.width > 0 && mark.width <= kMaxWidth))
        return false;
    using Shape = Annotation::Shape;
    if (const auto* pen = mark.shape.as<Shape::Pen>())
        return !pen->points.empty();
    if (const auto* marker = mark.shape.as<Shape::Highlighter>())
        return !marker->points.empty();
    if (const auto* text = mark.shape.as<Shape::Text>())
        return sizeFits(text->fontSize);
    if (const auto* retext = mark.shape.as<Annotation::Retext>())
        return sizeFits(retext->fontSize) && sizeFits(retext->size());
    return true;
}

// A logo is a file name inside the logo folder: nothing that leads out of it.
bool logoNameIsSound(const std::optional<std::string>& logo)
{
    if (!logo || logo->empty())
        return true;
    return logo->find('/') == std::string::npos && logo->find('\0') == std::string::npos && *logo != "."
        && *logo != "..";
}

} // namespace

std::string AnnotationProjectState::toJson() const
{
    nlohmann::ordered_json out;
    out["scale"] = GeometryJson::finite(scale);
    out["edit"] = edit.toJson();
    if (backdrop)
        out["backdrop"] = backdrop->toJson();
    if (watermark)
        out["watermark"] = watermark->toJson();
    if (context)
        out["context"] = context->toJson();
    out["offset"] = GeometryJson::vector(offset);
    return json::write(out);
}

AnnotationProjectState AnnotationProjectState::fromJson(std::string_view text)
{
    if (!json::nestingWithin(text, kMaxNesting))
        throw DecodingError(DecodingError::Kind::dataCorrupted, "The metadata is nested too deeply.");
    try {
        const nlohmann::json object = nlohmann::json::parse(text);
        if (!object.is_object())
            json::throwMismatch("metadata", "an object");

        AnnotationProjectState state;
        state.scale = json::requiredDouble(object, "scale");
        state.edit = AnnotationEdit::fromJson(json::required(object, "edit"));
        if (const nlohmann::json* backdrop = json::member(object, "backdrop"))
            state.backdrop = Backdrop::fromJson(*backdrop);
        if (const nlohmann::json* watermark = json::member(object, "watermark"))
            state.watermark = Watermark::fromJson(*watermark);
        if (const nlohmann::json* context = json::member(object, "context")) {
            state.context = WatermarkContext::fromJson(*context);
            if (!state.context)
                json::throwMismatch("context", "placeholder values");
        }
        state.offset = GeometryJson::readVector(json::required(object, "offset"));
        return state;
    } catch (const nlohmann::json::exception&) {
        // Malformed text, or a number too large for a double.
        throw DecodingError(DecodingError::Kind::dataCorrupted, "The metadata is not valid JSON of a state.");
    }
}

bool AnnotationProjectState::isSound() const
{
    if (!(scale >= 1 && scale <= 8))
        return false;
    std::set<Uuid> ids;
    for (const AnnotationRef& mark : edit.annotations)
        ids.insert(mark->id);
    if (ids.size() != edit.annotations.size())
        return false;
    if (!(std::abs(offset.dx) <= kMaxOffset && std::abs(offset.dy) <= kMaxOffset))
        return false;
    for (const AnnotationRef& mark : edit.annotations)
        if (!markIsSound(*mark))
            return false;
    return !watermark || logoNameIsSound(watermark->logo);
}

bool AnnotationProjectState::cropFits(int width, int height) const
{
    if (!edit.crop)
        return true;
    const Rect& crop = *edit.crop;
    if (!(crop.size.width != 0 && crop.size.height != 0))
        return false;
    // Both edges finite and inside, whichever way the size points.
    const double x0 = crop.minX();
    const double y0 = crop.minY();
    const double x1 = maxX(crop);
    const double y1 = maxY(crop);
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) && x0 >= 0 && y0 >= 0
        && x1 <= width && y1 <= height;
}

} // namespace quillmere

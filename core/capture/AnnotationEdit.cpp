#include "core/capture/AnnotationEdit.h"

#include "core/capture/GeometryJson.h"
#include "core/support/JsonRead.h"

namespace quillmere {

const Annotation* AnnotationEdit::find(const Uuid& id) const
{
    for (const AnnotationRef& mark : annotations)
        if (mark->id == id)
            return mark.get();
    return nullptr;
}

std::optional<std::size_t> AnnotationEdit::indexOf(const Uuid& id) const
{
    for (std::size_t i = 0; i < annotations.size(); ++i)
        if (annotations[i]->id == id)
            return i;
    return std::nullopt;
}

std::vector<Annotation> AnnotationEdit::values() const
{
    std::vector<Annotation> list;
    list.reserve(annotations.size());
    for (const AnnotationRef& mark : annotations)
        list.push_back(*mark);
    return list;
}

nlohmann::ordered_json AnnotationEdit::toJson() const
{
    nlohmann::ordered_json out;
    nlohmann::ordered_json marks = nlohmann::ordered_json::array();
    for (const AnnotationRef& mark : annotations)
        marks.push_back(mark->toJson());
    out["annotations"] = std::move(marks);
    if (crop)
        out["crop"] = GeometryJson::rect(*crop);
    return out;
}

AnnotationEdit AnnotationEdit::fromJson(const nlohmann::json& object)
{
    if (!object.is_object())
        json::throwMismatch("edit", "an object");
    const nlohmann::json& marks = json::required(object, "annotations");
    if (!marks.is_array())
        json::throwMismatch("annotations", "an array");
    AnnotationEdit edit;
    edit.annotations.reserve(marks.size());
    for (const nlohmann::json& mark : marks)
        edit.annotations.push_back(share(Annotation::fromJson(mark)));
    if (const nlohmann::json* crop = json::member(object, "crop"))
        edit.crop = GeometryJson::readRect(*crop);
    return edit;
}

bool operator==(const AnnotationEdit& a, const AnnotationEdit& b)
{
    if (a.crop.has_value() != b.crop.has_value() || (a.crop && !(*a.crop == *b.crop)))
        return false;
    if (a.annotations.size() != b.annotations.size())
        return false;
    for (std::size_t i = 0; i < a.annotations.size(); ++i) {
        const AnnotationRef& x = a.annotations[i];
        const AnnotationRef& y = b.annotations[i];
        if (x != y && !(*x == *y))
            return false;
    }
    return true;
}

} // namespace quillmere

#include "core/capture/AnnotationStyle.h"

#include "core/support/JsonRead.h"

namespace quillmere {

nlohmann::ordered_json AnnotationStyle::toJson() const
{
    nlohmann::ordered_json out;
    out["paletteIndex"] = paletteIndex;
    out["stroke"] = std::string(StrokeSizes::rawValue(stroke));
    out["points"] = points;
    return out;
}

AnnotationStyle AnnotationStyle::fromJson(const nlohmann::json& object)
{
    if (!object.is_object())
        json::throwMismatch("style", "an object");
    const auto whole = [&](const char* key) {
        const auto value = json::asInt64(json::required(object, key));
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            json::throwMismatch(key, "a whole number");
        return static_cast<int>(*value);
    };
    AnnotationStyle style;
    style.paletteIndex = whole("paletteIndex");
    const auto stroke = StrokeSizes::fromRawValue(json::requiredString(object, "stroke"));
    if (!stroke)
        throw json::DecodingError(json::DecodingError::Kind::dataCorrupted, "stroke: not a stroke size");
    style.stroke = *stroke;
    style.points = whole("points");
    return style;
}

} // namespace quillmere

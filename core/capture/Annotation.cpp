#include "core/capture/Annotation.h"

#include "core/capture/GeometryJson.h"
#include "core/support/FileError.h"
#include "core/support/JsonRead.h"

#include <array>
#include <cmath>

// The stored form of a mark: points [x, y], rectangles [[x, y], [w, h]],
// vectors [dx, dy], colours [r, g, b, a]; a shape is an object with exactly
// one case-name key holding its payload ("_0", "_1" or the label).
namespace quillmere {

namespace {

using json::DecodingError;
using Json = nlohmann::json;
using Out = nlohmann::ordered_json;
using namespace GeometryJson;

constexpr std::array<std::string_view, 12> kCaseNames = {
    "arrow", "rectangle", "ellipse", "line", "pen", "highlighter", "text", "counter", "pixelate", "blur", "spotlight", "retext"};

const Json& object(const Json& value, const char* what)
{
    if (!value.is_object())
        json::throwMismatch(what, "an object");
    return value;
}

} // namespace

std::string_view Annotation::Shape::name(Case kind)
{
    return kCaseNames[static_cast<std::size_t>(kind)];
}

bool Annotation::Shape::isBox() const
{
    return box().has_value();
}

std::optional<Rect> Annotation::Shape::box() const
{
    if (const auto* s = as<Rectangle>())
        return s->rect;
    if (const auto* s = as<Ellipse>())
        return s->rect;
    if (const auto* s = as<Pixelate>())
        return s->rect;
    if (const auto* s = as<Blur>())
        return s->rect;
    if (const auto* s = as<Spotlight>())
        return s->rect;
    return std::nullopt;
}

Out Annotation::Shape::toJson() const
{
    Out payload = Out::object();
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, Arrow>) {
                payload["_0"] = point(s.tail);
                payload["_1"] = point(s.tip);
            } else if constexpr (std::is_same_v<T, Line>) {
                payload["_0"] = point(s.start);
                payload["_1"] = point(s.end);
            } else if constexpr (std::is_same_v<T, Pen> || std::is_same_v<T, Highlighter>) {
                payload["_0"] = points(s.points);
            } else if constexpr (std::is_same_v<T, Text>) {
                payload["_0"] = point(s.origin);
                payload["_1"] = s.string;
                payload["fontSize"] = finite(s.fontSize);
            } else if constexpr (std::is_same_v<T, Counter>) {
                payload["_0"] = point(s.center);
                payload["_1"] = s.number;
            } else if constexpr (std::is_same_v<T, Retext>) {
                payload["_0"] = s.toJson();
            } else {
                payload["_0"] = rect(s.rect);
            }
        },
        value);
    Out shape = Out::object();
    shape[std::string(name(kind()))] = std::move(payload);
    return shape;
}

Annotation::Shape Annotation::Shape::fromJson(const Json& value)
{
    const Json& shape = object(value, "shape");
    const std::size_t found = json::caseIndex(shape, kCaseNames);
    const Json& p = object(shape.at(std::string(kCaseNames[found])), kCaseNames[found].data());
    switch (static_cast<Case>(found)) {
    case Case::arrow: return {Arrow{readPoint(json::required(p, "_0")), readPoint(json::required(p, "_1"))}};
    case Case::rectangle: return {Rectangle{readRect(json::required(p, "_0"))}};
    case Case::ellipse: return {Ellipse{readRect(json::required(p, "_0"))}};
    case Case::line: return {Line{readPoint(json::required(p, "_0")), readPoint(json::required(p, "_1"))}};
    case Case::pen: return {Pen{readPoints(json::required(p, "_0"))}};
    case Case::highlighter: return {Highlighter{readPoints(json::required(p, "_0"))}};
    case Case::text:
        return {Text{readPoint(json::required(p, "_0")), json::requiredString(p, "_1"), json::requiredDouble(p, "fontSize")}};
    case Case::counter: {
        const Point center = readPoint(json::required(p, "_0"));
        const auto number = json::asInt64(json::required(p, "_1"));
        if (!number)
            json::throwMismatch("_1", "a 64-bit integer");
        return {Counter{center, *number}};
    }
    case Case::pixelate: return {Pixelate{readRect(json::required(p, "_0"))}};
    case Case::blur: return {Blur{readRect(json::required(p, "_0"))}};
    case Case::spotlight: return {Spotlight{readRect(json::required(p, "_0"))}};
    case Case::retext: return {Retext::fromJson(json::required(p, "_0"))};
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown shape.");
}

Out Annotation::Retext::toJson() const
{
    Out out = Out::object();
    out["line"] = rect(line);
    out["cover"] = rect(cover);
    Out boxes = Out::array();
    for (const Rect& r : chars)
        boxes.push_back(rect(r));
    out["chars"] = std::move(boxes);
    out["original"] = original;
    out["text"] = text;
    out["fontSize"] = finite(fontSize);
    out["fill"] = fill.toJson();
    out["ink"] = ink.toJson();
    out["offset"] = vector(offset);
    out["inkChosen"] = inkChosen;
    out["weight"] = finite(weight);
    if (fittedSize)
        out["fittedSize"] = finite(*fittedSize);
    return out;
}

Annotation::Retext Annotation::Retext::fromJson(const Json& value)
{
    const Json& o = object(value, "retext");
    Retext r;
    r.line = readRect(json::required(o, "line"));
    r.cover = readRect(json::required(o, "cover"));
    const Json& boxes = json::required(o, "chars");
    if (!boxes.is_array())
        json::throwMismatch("chars", "an array of rects");
    for (const Json& box : boxes)
        r.chars.push_back(readRect(box));
    r.original = json::requiredString(o, "original");
    r.text = json::requiredString(o, "text");
    r.fontSize = json::requiredDouble(o, "fontSize");
    r.fill = DocumentColor::fromJson(json::required(o, "fill"));
    r.ink = DocumentColor::fromJson(json::required(o, "ink"));
    r.offset = readVector(json::required(o, "offset"));
    const Json& chosen = json::required(o, "inkChosen");
    if (!chosen.is_boolean())
        json::throwMismatch("inkChosen", "a boolean");
    r.inkChosen = chosen.get<bool>();
    r.weight = json::requiredDouble(o, "weight");
    if (const Json* fitted = json::member(o, "fittedSize"))
        r.fittedSize = readNumber(*fitted, "fittedSize");
    return r;
}

Out Annotation::toJson() const
{
    Out out = Out::object();
    out["id"] = id.string();
    out["shape"] = shape.toJson();
    out["color"] = color.toJson();
    out["width"] = finite(width);
    return out;
}

Annotation Annotation::fromJson(const Json& value)
{
    const Json& o = object(value, "annotation");
    Annotation mark;
    const auto id = Uuid::parse(json::requiredString(o, "id"));
    if (!id)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Attempted to decode UUID from invalid UUID string.");
    mark.id = *id;
    mark.shape = Shape::fromJson(json::required(o, "shape"));
    mark.color = DocumentColor::fromJson(json::required(o, "color"));
    mark.width = json::requiredDouble(o, "width");
    return mark;
}

} // namespace quillmere

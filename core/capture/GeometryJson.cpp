#include "core/capture/GeometryJson.h"

#include "core/support/FileError.h"
#include "core/support/JsonRead.h"

#include <cmath>

namespace quillmere::GeometryJson {

namespace {

using Json = nlohmann::json;
using Out = nlohmann::ordered_json;

const Json& arrayOf(const Json& value, std::size_t count, const char* what)
{
    if (!value.is_array() || value.size() != count)
        json::throwMismatch(what, count == 2 ? "an array of two values" : "an array");
    return value;
}

} // namespace

double finite(double value)
{
    if (!std::isfinite(value))
        throw FileError(FileError::Code::writeUnknown);
    return value;
}

Out point(Point p) { return Out::array({finite(p.x), finite(p.y)}); }
Out vector(Vector v) { return Out::array({finite(v.dx), finite(v.dy)}); }
Out rect(const Rect& r)
{
    return Out::array({point(r.origin), Out::array({finite(r.size.width), finite(r.size.height)})});
}
Out points(const std::vector<Point>& list)
{
    Out array = Out::array();
    for (const Point& p : list)
        array.push_back(point(p));
    return array;
}

double readNumber(const Json& value, const char* what)
{
    if (!value.is_number())
        json::throwMismatch(what, "a number");
    return value.get<double>();
}

Point readPoint(const Json& value)
{
    const Json& a = arrayOf(value, 2, "point");
    return {readNumber(a[0], "point"), readNumber(a[1], "point")};
}

Vector readVector(const Json& value)
{
    const Json& a = arrayOf(value, 2, "vector");
    return {readNumber(a[0], "vector"), readNumber(a[1], "vector")};
}

Rect readRect(const Json& value)
{
    const Json& a = arrayOf(value, 2, "rect");
    const Json& size = arrayOf(a[1], 2, "rect");
    return Rect{readPoint(a[0]), {readNumber(size[0], "rect"), readNumber(size[1], "rect")}};
}

std::vector<Point> readPoints(const Json& value)
{
    if (!value.is_array())
        json::throwMismatch("_0", "an array of points");
    std::vector<Point> list;
    list.reserve(value.size());
    for (const Json& p : value)
        list.push_back(readPoint(p));
    return list;
}

} // namespace quillmere::GeometryJson

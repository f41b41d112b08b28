#pragma once

#include "core/capture/RectMath.h"

#include <nlohmann/json.hpp>

#include <vector>

// The stored form of geometry in documents: points [x, y], vectors
// [dx, dy], rectangles [[x, y], [w, h]]. Writing throws FileError
// (writeUnknown) for a number that is not finite; reading throws
// json::DecodingError (typeMismatch) for any other shape.
namespace quillmere::GeometryJson {

double finite(double value);
nlohmann::ordered_json point(Point p);
nlohmann::ordered_json vector(Vector v);
nlohmann::ordered_json rect(const Rect& r);
nlohmann::ordered_json points(const std::vector<Point>& list);

double readNumber(const nlohmann::json& value, const char* what);
Point readPoint(const nlohmann::json& value);
Vector readVector(const nlohmann::json& value);
Rect readRect(const nlohmann::json& value);
std::vector<Point> readPoints(const nlohmann::json& value);

} // namespace quillmere::GeometryJson

#include "core/capture/WatermarkVariable.h"

#include "core/support/CharacterClass.h"
#include "core/support/NumberText.h"
#include "core/support/PosixDateFormat.h"

#include <cmath>

namespace quillmere {

namespace {

std::optional<std::string> name(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    const auto trimmed = charset::trimWhitespaceAndNewlines(*text);
    if (trimmed.empty())
        return std::nullopt;
    return std::string(trimmed);
}

} // namespace

std::string_view rawValue(WatermarkVariable variable)
{
    switch (variable) {
    case WatermarkVariable::date: return "date";
    case WatermarkVariable::time: return "time";
    case WatermarkVariable::user: return "user";
    case WatermarkVariable::app: return "app";
    case WatermarkVariable::size: return "size";
    }
    return {};
}

std::optional<WatermarkVariable> watermarkVariable(std::string_view raw)
{
    for (const auto variable : allWatermarkVariables)
        if (rawValue(variable) == raw)
            return variable;
    return std::nullopt;
}

std::string token(WatermarkVariable variable)
{
    return "{" + std::string(rawValue(variable)) + "}";
}

std::optional<std::string> value(WatermarkVariable variable, const WatermarkContext& in)
{
    switch (variable) {
    case WatermarkVariable::date: return dates::formatPosix(in.date, "yyyy-MM-dd", in.timeZone);
    case WatermarkVariable::time: return dates::formatPosix(in.date, "HH:mm", in.timeZone);
    case WatermarkVariable::user: return name(in.userName);
    case WatermarkVariable::app: return name(in.appName);
    case WatermarkVariable::size:
        // A side that is not a number fails the comparison and counts as below 1.
        if (!in.pixelSize || !(in.pixelSize->width >= 1) || !(in.pixelSize->height >= 1))
            return std::nullopt;
        return numbers::fixed(std::round(in.pixelSize->width), 0) + " × "
               + numbers::fixed(std::round(in.pixelSize->height), 0);
    }
    return std::nullopt;
}

} // namespace quillmere

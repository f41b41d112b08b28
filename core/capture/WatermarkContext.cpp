#include "core/capture/WatermarkContext.h"

#include "core/support/Dates.h"
#include "core/support/PosixDateFormat.h"

namespace quillmere {

namespace {

template <typename Json>
bool readName(const Json& json, const char* key, std::optional<std::string>& into)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return true;
    if (!found->is_string())
        return false;
    into = found->template get<std::string>();
    return true;
}

template <typename Json>
std::optional<WatermarkContext> decode(const Json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto date = json.find("date");
    const auto zone = json.find("timeZone");
    if (date == json.end() || !date->is_number() || zone == json.end() || !zone->is_object())
        return std::nullopt;
    const auto identifier = zone->find("identifier");
    if (identifier == zone->end() || !identifier->is_string())
        return std::nullopt;

    WatermarkContext context;
    context.date = date->template get<double>() + dates::kReferenceDateOffset;
    context.timeZone = identifier->template get<std::string>();
    if (!dates::isKnownTimeZone(context.timeZone))
        return std::nullopt;
    if (!readName(json, "userName", context.userName) || !readName(json, "appName", context.appName))
        return std::nullopt;

    const auto size = json.find("pixelSize");
    if (size != json.end() && !size->is_null()) {
        if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number())
            return std::nullopt;
        context.pixelSize = Size{(*size)[0].template get<double>(), (*size)[1].template get<double>()};
    }
    return context;
}

} // namespace

nlohmann::ordered_json WatermarkContext::toJson() const
{
    nlohmann::ordered_json json;
    json["date"] = date - dates::kReferenceDateOffset;
    json["timeZone"] = {{"identifier", timeZone}};
    if (userName)
        json["userName"] = *userName;
    if (appName)
        json["appName"] = *appName;
    if (pixelSize)
        json["pixelSize"] = {pixelSize->width, pixelSize->height};
    return json;
}

std::optional<WatermarkContext> WatermarkContext::fromJson(const nlohmann::json& json)
{
    return decode(json);
}

std::optional<WatermarkContext> WatermarkContext::fromJson(const nlohmann::ordered_json& json)
{
    return decode(json);
}

} // namespace quillmere

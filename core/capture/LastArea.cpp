#include "core/capture/LastArea.h"

#include "core/support/JsonRead.h"
#include "core/support/JsonWriter.h"

#include <algorithm>

namespace quillmere {

namespace {

std::pair<double, double> numberPair(const nlohmann::json& value)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        json::throwMismatch("rect", "two numbers");
    return {value[0].get<double>(), value[1].get<double>()};
}

} // namespace

std::optional<LastArea::Resolved> LastArea::resolve(const std::vector<Screen>& screens, int fallback) const
{
    if (screens.empty())
        return std::nullopt;
    const auto found = std::find_if(screens.begin(), screens.end(), [&](const Screen& s) { return s.displayID == displayID; });
    const int index = found != screens.end() ? static_cast<int>(found - screens.begin())
                                             : std::clamp(fallback, 0, static_cast<int>(screens.size()) - 1);
    const Size screen = screens[static_cast<std::size_t>(index)].size;
    const Rect area = rect.standardized();
    const double width = std::min(area.size.width, screen.width);
    const double height = std::min(area.size.height, screen.height);
    double x = area.origin.x > 0 ? area.origin.x : 0;
    double y = area.origin.y > 0 ? area.origin.y : 0;
    x = std::min(x, screen.width - width);
    y = std::min(y, screen.height - height);
    // Also refuses NaN sizes, which compare false.
    if (!(width >= 4) || !(height >= 4))
        return std::nullopt;
    return Resolved{index, Rect{{x, y}, {width, height}}};
}

nlohmann::ordered_json LastArea::toJson() const
{
    nlohmann::ordered_json object;
    object["displayID"] = displayID;
    object["rect"] = nlohmann::ordered_json::array(
        {nlohmann::ordered_json::array({rect.origin.x, rect.origin.y}), nlohmann::ordered_json::array({rect.size.width, rect.size.height})});
    return object;
}

LastArea LastArea::fromJson(const nlohmann::json& object)
{
    const auto id = json::asUInt64(json::required(object, "displayID"));
    if (!id || *id > 0xFFFFFFFFu)
        json::throwMismatch("displayID", "an unsigned 32-bit integer");
    const auto& rect = json::required(object, "rect");
    if (!rect.is_array() || rect.size() != 2)
        json::throwMismatch("rect", "an array of two arrays");
    const auto [x, y] = numberPair(rect[0]);
    const auto [width, height] = numberPair(rect[1]);
    return LastArea{static_cast<std::uint32_t>(*id), Rect{{x, y}, {width, height}}};
}

std::string LastArea::encoded() const
{
    return json::write(toJson());
}

std::optional<LastArea> LastArea::decoded(std::string_view data)
{
    try {
        return fromJson(nlohmann::json::parse(data));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace quillmere

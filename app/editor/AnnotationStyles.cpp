#include "app/editor/AnnotationStyles.h"

#include "app/shell/StandardDefaults.h"
#include "platform/foundation/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace quillmere {

namespace {

bool sound(const AnnotationStyle& style)
{
    return style.paletteIndex >= 0 && style.paletteIndex < AnnotationStyles::kPaletteCount
        && style.points >= AnnotationStyles::kMinimumPoints && style.points <= AnnotationStyles::kMaximumPoints;
}

std::optional<int> wholeNumber(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace

AnnotationStyles::AnnotationStyles(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), slots_(defaultSlots())
{
    const auto data = defaults_.dataForKey(kKey);
    if (!data)
        return;
    const auto stored = decode(std::string(data->begin(), data->end()));
    if (!stored || stored->size() != slots_.size() || !std::all_of(stored->begin(), stored->end(), sound))
        return;
    slots_ = *stored;
}

AnnotationStyles& AnnotationStyles::shared()
{
    static AnnotationStyles styles(standardUserDefaults());
    return styles;
}

const std::vector<AnnotationStyle>& AnnotationStyles::defaultSlots()
{
    static const std::vector<AnnotationStyle> defaults{
        {0, StrokeSize::medium, 18},
        {4, StrokeSize::small, 14},
        {3, StrokeSize::large, 26},
        {1, StrokeSize::medium, 32},
    };
    return defaults;
}

void AnnotationStyles::save(const AnnotationStyle& style, int index)
{
    if (index < 0 || index >= int(slots_.size()))
        return;
    slots_[std::size_t(index)] = style;
    emit slotsChanged();
    const std::string json = encode(slots_);
    if (!defaults_.set(kKey, PropertyValue(PropertyData(json.begin(), json.end()))))
        defaults_.remove(kKey);
}

std::string AnnotationStyles::encode(const std::vector<AnnotationStyle>& styles)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const AnnotationStyle& style : styles) {
        nlohmann::ordered_json object;
        object["paletteIndex"] = style.paletteIndex;
        object["stroke"] = std::string(StrokeSizes::rawValue(style.stroke));
        object["points"] = style.points;
        list.push_back(std::move(object));
    }
    return list.dump();
}

std::optional<std::vector<AnnotationStyle>> AnnotationStyles::decode(const std::string& json)
{
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array())
        return std::nullopt;
    std::vector<AnnotationStyle> styles;
    for (const nlohmann::json& object : parsed) {
        if (!object.is_object())
            return std::nullopt;
        const auto palette = wholeNumber(object, "paletteIndex");
        const auto points = wholeNumber(object, "points");
        const auto stroke = object.find("stroke");
        if (!palette || !points || stroke == object.end() || !stroke->is_string())
            return std::nullopt;
        const auto size = StrokeSizes::fromRawValue(stroke->get<std::string>());
        if (!size)
            return std::nullopt;
        styles.push_back({*palette, *size, *points});
    }
    return styles;
}

} // namespace quillmere

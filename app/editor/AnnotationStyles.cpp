#include "app/editor/AnnotationStyles.h"

#include "app/base/StandardDefaults.h"
#include "app/editor/AnnotationModel.h"
#include "platform/foundation/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

namespace quillmere {

namespace {

static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(AnnotationModel::palette())>> == AnnotationStyles::kPaletteCount);

bool sound(const AnnotationStyle& style)
{
    return style.paletteIndex >= 0 && style.paletteIndex < AnnotationStyles::kPaletteCount
        && style.points >= AnnotationStyles::kMinimumPoints && style.points <= AnnotationStyles::kMaximumPoints;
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
    for (const AnnotationStyle& style : styles)
        list.push_back(style.toJson());
    return list.dump();
}

std::optional<std::vector<AnnotationStyle>> AnnotationStyles::decode(const std::string& json)
{
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array())
        return std::nullopt;
    std::vector<AnnotationStyle> styles;
    try {
        for (const nlohmann::json& object : parsed)
            styles.push_back(AnnotationStyle::fromJson(object));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return styles;
}

} // namespace quillmere

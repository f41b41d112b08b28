#include "core/capture/Watermark.h"

#include "core/support/JsonRead.h"

#include <array>

namespace quillmere {

namespace {

using json::DecodingError;

constexpr std::array<std::string_view, 6> kWeights = {"light", "regular", "medium", "semibold", "bold", "heavy"};
constexpr std::array<std::string_view, 3> kEffects = {"none", "shadow", "outline"};
constexpr std::array<std::string_view, 2> kStyles = {"corner", "tiled"};
constexpr std::array<std::string_view, 3> kPlacements = {"auto", "picture", "canvas"};

template <typename Enum, std::size_t N>
std::optional<Enum> fromName(const std::array<std::string_view, N>& names, std::string_view raw)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == raw)
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

// Enumerations fall back to their default when unreadable.
template <typename Enum, std::size_t N>
void readName(const nlohmann::json& object, const char* key, const std::array<std::string_view, N>& names, Enum& field)
{
    if (const auto* value = json::member(object, key); value && value->is_string()) {
        if (const auto parsed = fromName<Enum>(names, value->get_ref<const std::string&>()))
            field = *parsed;
    }
}

void readString(const nlohmann::json& object, const char* key, std::string& field)
{
    if (const auto* value = json::member(object, key)) {
        if (!value->is_string())
            json::throwMismatch(key, "a string");
        field = value->get<std::string>();
    }
}

void readDouble(const nlohmann::json& object, const char* key, double& field)
{
    if (const auto* value = json::member(object, key)) {
        if (!value->is_number())
            json::throwMismatch(key, "a number");
        field = value->get<double>();
    }
}

} // namespace

Watermark Watermark::signature(const std::string& name)
{
    Watermark mark;
    mark.id = Uuid::random();
    mark.name = name;
    mark.text = "@{user}";
    mark.opacity = 0.92;
    return mark;
}

Watermark Watermark::confidential(const std::string& name, const std::string& line)
{
    Watermark mark;
    mark.id = Uuid::random();
    mark.name = name;
    mark.text = "{user} \u00B7 {date} {time}\n" + line;
    mark.weight = Weight::medium;
    mark.size = 1.9;
    mark.opacity = 0.3;
    mark.effect = Effect::outline;
    mark.style = Style::tiled;
    mark.position = Position::center;
    return mark;
}

nlohmann::ordered_json Watermark::toJson() const
{
    nlohmann::ordered_json object;
    object["id"] = id.string();
    if (backdrop)
        object["backdrop"] = backdrop->toJson();
    object["name"] = name;
    object["text"] = text;
    object["font"] = font;
    object["weight"] = std::string(rawValue(weight));
    object["size"] = size;
    object["color"] = color;
    object["opacity"] = opacity;
    object["effect"] = std::string(rawValue(effect));
    object["style"] = std::string(rawValue(style));
    object["position"] = static_cast<int>(position);
    object["margin"] = margin;
    object["angle"] = angle;
    object["density"] = density;
    object["spacing"] = spacing;
    if (logo)
        object["logo"] = *logo;
    object["logoSize"] = logoSize;
    object["logoOpacity"] = logoOpacity;
    object["placement"] = std::string(rawValue(placement));
    return object;
}

Watermark Watermark::fromJson(const nlohmann::json& object)
{
    if (!object.is_object())
        json::throwMismatch("watermark", "an object");
    Watermark mark;
    if (const auto* id = json::member(object, "id")) {
        const auto parsed = id->is_string() ? Uuid::parse(id->get_ref<const std::string&>()) : std::nullopt;
        if (!parsed)
            throw DecodingError(DecodingError::Kind::dataCorrupted, "Invalid UUID under \"id\".");
        mark.id = *parsed;
    } else {
        mark.id = Uuid::random();
    }
    if (const auto* backdrop = json::member(object, "backdrop")) {
        try {
            mark.backdrop = Backdrop::fromJson(*backdrop);
        } catch (const DecodingError&) {
            mark.backdrop.reset();
        }
    }
    readString(object, "name", mark.name);
    readString(object, "text", mark.text);
    readString(object, "font", mark.font);
    readName(object, "weight", kWeights, mark.weight);
    readDouble(object, "size", mark.size);
    if (const auto* color = json::member(object, "color")) {
        const auto value = json::asUInt64(*color);
        if (!value || *value > 0xFFFFFFFFu)
            json::throwMismatch("color", "an unsigned 32-bit integer");
        mark.color = static_cast<std::uint32_t>(*value);
    }
    readDouble(object, "opacity", mark.opacity);
    readName(object, "effect", kEffects, mark.effect);
    readName(object, "style", kStyles, mark.style);
    if (const auto* position = json::member(object, "position")) {
        if (const auto raw = json::asInt64(*position)) {
            if (const auto parsed = positionFromRawValue(*raw))
                mark.position = *parsed;
        }
    }
    readDouble(object, "margin", mark.margin);
    readDouble(object, "angle", mark.angle);
    readDouble(object, "density", mark.density);
    readDouble(object, "spacing", mark.spacing);
    if (json::member(object, "logo")) {
        std::string logo;
        readString(object, "logo", logo);
        mark.logo = std::move(logo);
    }
    readDouble(object, "logoSize", mark.logoSize);
    readDouble(object, "logoOpacity", mark.logoOpacity);
    readName(object, "placement", kPlacements, mark.placement);
    return mark;
}

std::string_view Watermark::rawValue(Weight value) { return kWeights[static_cast<std::size_t>(value)]; }
std::string_view Watermark::rawValue(Effect value) { return kEffects[static_cast<std::size_t>(value)]; }
std::string_view Watermark::rawValue(Style value) { return kStyles[static_cast<std::size_t>(value)]; }
std::string_view Watermark::rawValue(Placement value) { return kPlacements[static_cast<std::size_t>(value)]; }

std::optional<Watermark::Weight> Watermark::weightFromRawValue(std::string_view raw) { return fromName<Weight>(kWeights, raw); }
std::optional<Watermark::Effect> Watermark::effectFromRawValue(std::string_view raw) { return fromName<Effect>(kEffects, raw); }
std::optional<Watermark::Style> Watermark::styleFromRawValue(std::string_view raw) { return fromName<Style>(kStyles, raw); }
std::optional<Watermark::Placement> Watermark::placementFromRawValue(std::string_view raw) { return fromName<Placement>(kPlacements, raw); }

std::optional<Watermark::Position> Watermark::positionFromRawValue(std::int64_t raw)
{
    if (raw < 0 || raw > 8)
        return std::nullopt;
    return static_cast<Position>(raw);
}

} // namespace quillmere

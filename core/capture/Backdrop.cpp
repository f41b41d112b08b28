#include "core/capture/Backdrop.h"

#include "core/support/JsonRead.h"
#include "core/support/JsonWriter.h"

#include <array>

namespace quillmere {

namespace {

using json::DecodingError;

constexpr std::array<std::string_view, 7> kAspectNames = {
    "free", "square", "landscape43", "landscape169", "portrait45", "portrait34", "portrait916"};

constexpr std::array<std::string_view, 6> kFillNames = {"none", "gradient", "wallpaper", "solid", "dominant", "dominantGradient"};

Backdrop::Fill decodeFill(const nlohmann::json& object)
{
    if (!object.is_object())
        json::throwMismatch("fill", "an object");
    const std::size_t found = json::caseIndex(object, kFillNames);
    const auto& payload = object.at(std::string(kFillNames[found]));
    if (!payload.is_object())
        json::throwMismatch(kFillNames[found].data(), "an object");
    switch (found) {
    case 0: return Backdrop::Fill::none();
    case 1: {
        const auto index = json::asInt64(json::required(payload, "_0"));
        if (!index)
            json::throwMismatch("_0", "an integer");
        return Backdrop::Fill::gradient(*index);
    }
    case 2: return Backdrop::Fill::wallpaper();
    case 3: {
        const auto color = json::asUInt64(json::required(payload, "_0"));
        if (!color || *color > 0xFFFFFFFFu)
            json::throwMismatch("_0", "an unsigned 32-bit integer");
        return Backdrop::Fill::solid(static_cast<std::uint32_t>(*color));
    }
    case 4: return Backdrop::Fill::dominant();
    default: return Backdrop::Fill::dominantGradient();
    }
}

nlohmann::ordered_json encodeFill(const Backdrop::Fill& fill)
{
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    if (const auto* gradient = std::get_if<Backdrop::Fill::Gradient>(&fill.value))
        payload["_0"] = gradient->index;
    if (const auto* solid = std::get_if<Backdrop::Fill::Solid>(&fill.value))
        payload["_0"] = solid->color;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object[std::string(kFillNames[fill.value.index()])] = std::move(payload);
    return object;
}

} // namespace

const Backdrop Backdrop::standard{Backdrop::Fill::gradient(0), 64, 12, 0.6, Backdrop::Aspect::free};

bool Backdrop::Fill::samplesImage() const
{
    return std::holds_alternative<Dominant>(value) || std::holds_alternative<DominantGradient>(value);
}

const std::vector<Backdrop::Gradient>& Backdrop::gradients()
{
    static const std::vector<Gradient> list = {
        {"Dusk", {0xFF7E5F, 0xFEB47B}, 45},
        {"Lagoon", {0x43CEA2, 0x185A9D}, 60},
        {"Aurora", {0x7F7FD5, 0x86A8E7, 0x91EAE4}, 35},
        {"Orchid", {0xDA22FF, 0x9733EE}, 50},
        {"Peach", {0xFFDDE1, 0xEE9CA7}, 70},
        {"Mint", {0xD4FC79, 0x96E6A1}, 40},
        {"Ink", {0x232526, 0x414345}, 90},
        {"Ember", {0xF83600, 0xF9D423}, 30},
        {"Ocean", {0x2E3192, 0x1BFFFF}, 55},
        {"Paper", {0xF5F7FA, 0xC3CFE2}, 90},
    };
    return list;
}

const std::vector<Backdrop::Aspect>& Backdrop::allAspects()
{
    static const std::vector<Aspect> all = {Aspect::free, Aspect::square, Aspect::landscape43, Aspect::landscape169,
                                            Aspect::portrait45, Aspect::portrait34, Aspect::portrait916};
    return all;
}

std::string_view Backdrop::rawValue(Aspect aspect)
{
    return kAspectNames[static_cast<std::size_t>(aspect)];
}

std::optional<Backdrop::Aspect> Backdrop::aspectFromRawValue(std::string_view raw)
{
    for (std::size_t i = 0; i < kAspectNames.size(); ++i) {
        if (kAspectNames[i] == raw)
            return static_cast<Aspect>(i);
    }
    return std::nullopt;
}

std::string_view Backdrop::title(Aspect aspect)
{
    switch (aspect) {
    case Aspect::free: return "Auto";
    case Aspect::square: return "1:1";
    case Aspect::landscape43: return "4:3";
    case Aspect::landscape169: return "16:9";
    case Aspect::portrait45: return "4:5";
    case Aspect::portrait34: return "Xiaohongshu 3:4";
    case Aspect::portrait916: return "Vertical 9:16";
    }
    return "Auto";
}

std::optional<double> Backdrop::ratio(Aspect aspect)
{
    switch (aspect) {
    case Aspect::free: return std::nullopt;
    case Aspect::square: return 1.0;
    case Aspect::landscape43: return 4.0 / 3.0;
    case Aspect::landscape169: return 16.0 / 9.0;
    case Aspect::portrait45: return 0.8;
    case Aspect::portrait34: return 0.75;
    case Aspect::portrait916: return 0.5625;
    }
    return std::nullopt;
}

bool Backdrop::isPlain() const
{
    return std::holds_alternative<Fill::None>(fill.value) && padding <= 0 && cornerRadius <= 0 && aspect == Aspect::free;
}

nlohmann::ordered_json Backdrop::toJson() const
{
    nlohmann::ordered_json object;
    object["fill"] = encodeFill(fill);
    object["padding"] = padding;
    object["cornerRadius"] = cornerRadius;
    object["shadow"] = shadow;
    object["aspect"] = std::string(rawValue(aspect));
    return object;
}

Backdrop Backdrop::fromJson(const nlohmann::json& object)
{
    if (!object.is_object())
        json::throwMismatch("backdrop", "an object");
    Backdrop backdrop;
    backdrop.fill = decodeFill(json::required(object, "fill"));
    backdrop.padding = json::requiredDouble(object, "padding");
    backdrop.cornerRadius = json::requiredDouble(object, "cornerRadius");
    backdrop.shadow = json::requiredDouble(object, "shadow");
    const auto aspectName = json::requiredString(object, "aspect");
    const auto aspect = aspectFromRawValue(aspectName);
    if (!aspect)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Cannot initialize Aspect from invalid String value " + aspectName);
    backdrop.aspect = *aspect;
    return backdrop;
}

std::string Backdrop::encoded() const
{
    return json::write(toJson());
}

std::optional<Backdrop> Backdrop::decoded(std::string_view data)
{
    try {
        return fromJson(nlohmann::json::parse(data));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace quillmere

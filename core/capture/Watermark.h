#pragma once

#include "core/capture/Backdrop.h"
#include "core/support/Uuid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// One watermark preset: text lines with placeholders, an optional logo, their
// look, and a corner or tiled layout.
struct Watermark {
    enum class Weight { light, regular, medium, semibold, bold, heavy };
    enum class Effect { none, shadow, outline };
    enum class Style { corner, tiled };
    enum class Placement { automatic, picture, canvas }; // stored "auto", "picture", "canvas"
    enum class Position { topLeft, top, topRight, left, center, right, bottomLeft, bottom, bottomRight };

    struct Range {
        double lower;
        double upper;
    };

    Uuid id;
    std::optional<Backdrop> backdrop;
    std::string name;
    std::string text;
    std::string font = "system";
    Weight weight = Weight::semibold;
    double size = 2.2;
    std::uint32_t color = 0xFFFFFF;
    double opacity = 0.9;
    Effect effect = Effect::shadow;
    Style style = Style::corner;
    Position position = Position::bottomRight;
    double margin = 2.4;
    double angle = -30;
    double density = 0.45;
    double spacing = 0.5;
    std::optional<std::string> logo;
    double logoSize = 1.3;
    double logoOpacity = 1;
    Placement placement = Placement::automatic;

    static constexpr Range sizeRange{1, 8};
    static constexpr Range opacityRange{0.05, 1};
    static constexpr Range marginRange{0, 10};
    static constexpr Range angleRange{-90, 90};
    static constexpr Range logoSizeRange{0.5, 4};

    // The ready-made presets, each with a fresh id.
    static Watermark signature(const std::string& name);
    static Watermark confidential(const std::string& name, const std::string& line);

    nlohmann::ordered_json toJson() const;
    // Lenient per field; throws json::DecodingError where a field must be readable.
    static Watermark fromJson(const nlohmann::json& object);

    static std::string_view rawValue(Weight value);
    static std::string_view rawValue(Effect value);
    static std::string_view rawValue(Style value);
    static std::string_view rawValue(Placement value);
    static std::optional<Weight> weightFromRawValue(std::string_view raw);
    static std::optional<Effect> effectFromRawValue(std::string_view raw);
    static std::optional<Style> styleFromRawValue(std::string_view raw);
    static std::optional<Placement> placementFromRawValue(std::string_view raw);
    static std::optional<Position> positionFromRawValue(std::int64_t raw);
    static int row(Position position) { return static_cast<int>(position) / 3; }
    static int column(Position position) { return static_cast<int>(position) % 3; }

    friend bool operator==(const Watermark&, const Watermark&) = default;
};

} // namespace quillmere

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillmere {

// The background a screenshot can be framed on.
struct Backdrop {
    struct Fill {
        struct None { friend bool operator==(None, None) { return true; } };
        struct Gradient { std::int64_t index = 0; friend bool operator==(Gradient, Gradient) = default; };
        struct Wallpaper { friend bool operator==(Wallpaper, Wallpaper) { return true; } };
        struct Solid { std::uint32_t color = 0; friend bool operator==(Solid, Solid) = default; };
        struct Dominant { friend bool operator==(Dominant, Dominant) { return true; } };
        struct DominantGradient { friend bool operator==(DominantGradient, DominantGradient) { return true; } };

        std::variant<None, Gradient, Wallpaper, Solid, Dominant, DominantGradient> value;

        static constexpr Fill none() { return {None{}}; }
        static constexpr Fill gradient(std::int64_t index) { return {Gradient{index}}; }
        static constexpr Fill wallpaper() { return {Wallpaper{}}; }
        static constexpr Fill solid(std::uint32_t color) { return {Solid{color}}; }
        static constexpr Fill dominant() { return {Dominant{}}; }
        static constexpr Fill dominantGradient() { return {DominantGradient{}}; }

        // The fills that need the picture's dominant colour before drawing.
        bool samplesImage() const;

        friend bool operator==(const Fill&, const Fill&) = default;
    };

    enum class Aspect { free, square, landscape43, landscape169, portrait45, portrait34, portrait916 };

    struct Gradient {
        std::string name;
        std::vector<std::uint32_t> colors;
        double angle = 0;
        friend bool operator==(const Gradient&, const Gradient&) = default;
    };

    struct Range {
        double lower;
        double upper;
    };

    Fill fill;
    double padding = 0;
    double cornerRadius = 0;
    double shadow = 0;
    Aspect aspect = Aspect::free;

    static constexpr Range paddingRange{0, 200};
    static constexpr Range cornerRange{0, 40};

    static const Backdrop standard;
    static const std::vector<Gradient>& gradients();

    static const std::vector<Aspect>& allAspects();
    static std::string_view rawValue(Aspect aspect);
    static std::optional<Aspect> aspectFromRawValue(std::string_view raw);
    static std::string_view title(Aspect aspect);     // English; callers look it up
    static std::optional<double> ratio(Aspect aspect); // width / height; none for free

    bool isPlain() const;

    nlohmann::ordered_json toJson() const;
    // Throws json::DecodingError; nothing is read in part.
    static Backdrop fromJson(const nlohmann::json& object);

    // Compact stored form and its lenient reading (nothing when it does not decode).
    std::string encoded() const;
    static std::optional<Backdrop> decoded(std::string_view data);

    friend bool operator==(const Backdrop&, const Backdrop&) = default;
};

} // namespace quillmere

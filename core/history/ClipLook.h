#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillmere {

struct ClipItem;

// How one history clip is presented: a link with host and path, a colour
// swatch, an e-mail address, code, plain text, a picture or files.
struct ClipLook {
    struct Link {
        std::string host; // without a leading "www."
        std::string path; // with its query
        bool operator==(const Link&) const = default;
    };
    struct RGBA {
        double r = 0;
        double g = 0;
        double b = 0;
        double a = 1;
        std::string label; // the colour as the user wrote it
        bool operator==(const RGBA&) const = default;
        bool isLight() const;
    };
    struct Email {
        std::string address;
        bool operator==(const Email&) const = default;
    };
    struct Text {
        bool operator==(const Text&) const = default;
    };
    struct Code {
        bool operator==(const Code&) const = default;
    };
    struct Image {
        bool operator==(const Image&) const = default;
    };
    struct Files {
        bool operator==(const Files&) const = default;
    };

    std::variant<Link, RGBA, Email, Text, Code, Image, Files> value;
    bool operator==(const ClipLook&) const = default;

    static ClipLook of(const ClipItem& item);
    // `text` is already trimmed by the caller.
    static std::optional<RGBA> color(std::string_view text);
    static bool isEmail(std::string_view text);
    static bool looksLikeCode(std::string_view text);
    // A stable tint in [0, 1) for any string.
    static double hue(std::string_view text);

    // Looks up the English words of a description; the identity by default.
    using Localizer = std::function<std::string(std::string_view english)>;
    // The accessibility description of a clip.
    static std::string spoken(const ClipItem& item, const Localizer& localize = {});
};

} // namespace quillmere

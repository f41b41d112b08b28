#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillmere {

// One "Paste As" rewrite of a text clip. Each is a pure function that gives
// nothing when it does not apply or would change nothing.
class TextTransform {
public:
    enum Case {
        uppercase,
        lowercase,
        titleCase,
        sentenceCase,
        trimWhitespace,
        jsonPretty,
        jsonMinified,
        cleanLink,
        base64Encode,
        base64Decode,
        urlEncode,
        urlDecode,
        slug,
    };

    constexpr TextTransform(Case value) : value_(value) { }
    constexpr operator Case() const { return value_; }

    static const std::array<TextTransform, 13>& allCases();
    static std::optional<TextTransform> fromRawValue(std::string_view rawValue);

    std::string_view rawValue() const;
    // The English menu title; also the key of its translations.
    std::string_view title() const;

    // The rewritten text; nothing when it is empty, equal to `text`, or the
    // transform does not apply.
    std::optional<std::string> apply(std::string_view text) const;

    // The transforms, in `allCases` order, whose `apply` gives a result.
    static std::vector<TextTransform> applicable(std::string_view text);

    // Query names `cleanLink` removes besides every "utm_…" name, lower case.
    static const std::unordered_set<std::string_view>& trackingParameters();
    // Characters `urlEncode` leaves as they are.
    static bool isUrlQueryValueAllowed(char c);

    static std::string titleCaseOf(std::string_view text);
    static std::string sentenceCaseOf(std::string_view text);
    static std::string tidy(std::string_view text);
    static std::optional<std::string> json(std::string_view text, bool pretty);
    static std::optional<std::string> cleanLinkOf(std::string_view text);
    static std::optional<std::string> base64DecodeOf(std::string_view text);
    static std::optional<std::string> slugOf(std::string_view text);

private:
    std::optional<std::string> result(std::string_view text) const;

    Case value_;
};

} // namespace quillmere

template <>
struct std::hash<quillmere::TextTransform> {
    std::size_t operator()(quillmere::TextTransform transform) const noexcept
    {
        return std::hash<int>()(static_cast<int>(static_cast<quillmere::TextTransform::Case>(transform)));
    }
};

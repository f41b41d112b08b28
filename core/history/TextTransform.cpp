#include "core/history/TextTransform.h"

#include "core/support/Base64.h"
#include "core/support/CharacterClass.h"
#include "core/support/Graphemes.h"
#include "core/support/JsonRead.h"
#include "core/support/JsonWriter.h"
#include "core/support/TextCase.h"
#include "core/support/TextFold.h"
#include "core/support/Url.h"
#include "core/support/Utf8.h"

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

constexpr std::size_t kLongTextCharacters = 200'000;
constexpr std::size_t kSlugMaxCharacters = 200;
// Deeper JSON is declined rather than walked recursively.
constexpr std::size_t kMaxJsonDepth = 512;

struct Entry {
    std::string_view rawValue;
    std::string_view title;
};

constexpr std::array<Entry, 13> kEntries{{
    {"uppercase", "UPPERCASE"},
    {"lowercase", "lowercase"},
    {"titleCase", "Title Case"},
    {"sentenceCase", "Sentence case"},
    {"trimWhitespace", "Tidy Whitespace"},
    {"jsonPretty", "Pretty JSON"},
    {"jsonMinified", "Minified JSON"},
    {"cleanLink", "Link Without Tracking"},
    {"base64Encode", "Base64"},
    {"base64Decode", "Decoded Base64"},
    {"urlEncode", "URL-Encoded"},
    {"urlDecode", "URL-Decoded"},
    {"slug", "slug-for-urls"},
}};

const std::unordered_set<std::string_view>& smallWords()
{
    static const std::unordered_set<std::string_view> words{
        "a", "an", "and", "as", "at", "but", "by", "for", "in", "of", "on", "or", "the", "to", "vs", "via"};
    return words;
}

bool isSentenceEnd(std::string_view character)
{
    if (character == "." || character == "!" || character == "?" || character == "\u3002" || character == "\uFF01"
        || character == "\uFF1F")
        return true;
    return charset::isNewline(utf8::firstCodePoint(character));
}

bool isLetter(std::string_view character)
{
    const auto c = static_cast<UChar32>(utf8::firstCodePoint(character));
    return c != 0 && u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
}

bool isUppercaseLetter(std::string_view character)
{
    const auto c = static_cast<UChar32>(utf8::firstCodePoint(character));
    return c != 0 && u_hasBinaryProperty(c, UCHAR_UPPERCASE);
}

std::string capitalizedFirst(std::string_view word)
{
    const auto first = utf8::leadingGraphemes(word, 1);
    if (first.empty())
        return {};
    return text::uppercased(first.front()) + std::string(word.substr(first.front().size()));
}

bool hasAsciiIn(std::string_view text, char from, char to)
{
    return std::ranges::any_of(text, [&](char c) { return c >= from && c <= to; });
}

// Some character after the first is an upper-case letter.
bool hasCapitalAfterFirst(std::string_view word)
{
    const auto first = utf8::leadingGraphemes(word, 1);
    const auto rest = word.substr(first.empty() ? 0 : first.front().size());
    if (utf8::isAscii(rest))
        return hasAsciiIn(rest, 'A', 'Z');
    return std::ranges::any_of(utf8::graphemes(rest), isUppercaseLetter);
}

// Already all capitals, or no letters at all.
bool isItsOwnUppercase(std::string_view word)
{
    if (utf8::isAscii(word))
        return !hasAsciiIn(word, 'a', 'z');
    return text::uppercased(word) == word;
}

std::string titleCaseWord(std::string_view word, bool first)
{
    // Each step reads the word once, however long it is.
    if (utf8::exceedsGraphemes(word, 1) && (isItsOwnUppercase(word) || hasCapitalAfterFirst(word)))
        return std::string(word);
    const auto lower = text::lowercased(word);
    if (first || !smallWords().contains(lower))
        return capitalizedFirst(lower);
    return lower;
}

std::string collapseBlanks(std::string_view line)
{
    std::string out;
    out.reserve(line.size());
    bool inRun = false;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!inRun)
                out += ' ';
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

bool hasOnlyFiniteNumbers(const nlohmann::ordered_json& value)
{
    if (value.is_number_float())
        return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (!hasOnlyFiniteNumbers(element))
                return false;
        }
    }
    return true;
}

bool isBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
}

bool hasForbiddenControl(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && c != '\t' && c != '\n' && charset::isControlOrFormat(static_cast<char32_t>(c)))
            return true;
    }
    return false;
}

} // namespace

const std::array<TextTransform, 13>& TextTransform::allCases()
{
    static const std::array<TextTransform, 13> cases{uppercase, lowercase, titleCase, sentenceCase, trimWhitespace,
        jsonPretty, jsonMinified, cleanLink, base64Encode, base64Decode, urlEncode, urlDecode, slug};
    return cases;
}

std::optional<TextTransform> TextTransform::fromRawValue(std::string_view rawValue)
{
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        if (kEntries[i].rawValue == rawValue)
            return allCases()[i];
    }
    return std::nullopt;
}

std::string_view TextTransform::rawValue() const
{
    return kEntries[static_cast<std::size_t>(value_)].rawValue;
}

std::string_view TextTransform::title() const
{
    return kEntries[static_cast<std::size_t>(value_)].title;
}

const std::unordered_set<std::string_view>& TextTransform::trackingParameters()
{
    static const std::unordered_set<std::string_view> names{"fbclid", "gclid", "dclid", "gbraid", "wbraid",
        "msclkid", "mc_cid", "mc_eid", "yclid", "igshid", "_hsenc", "_hsmi", "mkt_tok", "oly_anon_id", "oly_enc_id",
        "vero_id", "ref_src", "spm", "si", "s_cid"};
    return names;
}

bool TextTransform::isUrlQueryValueAllowed(char c)
{
    return url::isQueryAllowed(c) && std::string_view("&=+?#/:").find(c) == std::string_view::npos;
}

std::optional<std::string> TextTransform::apply(std::string_view text) const
{
    auto rewritten = utf8::isValid(text) ? result(text) : result(utf8::sanitized(text));
    if (!rewritten || rewritten->empty() || *rewritten == text)
        return std::nullopt;
    return rewritten;
}

std::vector<TextTransform> TextTransform::applicable(std::string_view text)
{
    static const std::array<TextTransform, 3> longTextCandidates{uppercase, lowercase, trimWhitespace};
    std::vector<TextTransform> out;
    const bool isLong = utf8::exceedsGraphemes(text, kLongTextCharacters);
    const auto candidates = isLong ? std::span<const TextTransform>(longTextCandidates)
                                   : std::span<const TextTransform>(allCases());
    for (const auto transform : candidates) {
        if (transform.apply(text))
            out.push_back(transform);
    }
    return out;
}

std::optional<std::string> TextTransform::result(std::string_view text) const
{
    switch (value_) {
    case uppercase: return text::uppercased(text);
    case lowercase: return text::lowercased(text);
    case titleCase: return titleCaseOf(text);
    case sentenceCase: return sentenceCaseOf(text);
    case trimWhitespace: return tidy(text);
    case jsonPretty: return json(text, true);
    case jsonMinified: return json(text, false);
    case cleanLink: return cleanLinkOf(text);
    case base64Encode:
        return base64::encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    case base64Decode: return base64DecodeOf(text);
    case urlEncode: return url::addingPercentEncoding(text, isUrlQueryValueAllowed);
    case urlDecode: return url::removingPercentEncoding(text);
    case slug: return slugOf(text);
    }
    return std::nullopt;
}

std::string TextTransform::titleCaseOf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool first = true;
    std::size_t start = 0;
    while (true) {
        const auto space = text.find(' ', start);
        const auto word = text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        if (start > 0)
            out += ' ';
        if (!word.empty()) {
            out += titleCaseWord(word, first);
            first = false;
        }
        if (space == std::string_view::npos)
            break;
        start = space + 1;
    }
    return out;
}

std::string TextTransform::sentenceCaseOf(std::string_view text)
{
    const auto lower = text::lowercased(text);
    std::string out;
    out.reserve(lower.size());
    bool capitalizeNext = true;
    for (const auto character : utf8::graphemes(lower)) {
        if (capitalizeNext && isLetter(character)) {
            out += text::uppercased(character);
            capitalizeNext = false;
        } else {
            out += character;
        }
        if (isSentenceEnd(character))
            capitalizeNext = true;
    }
    return out;
}

std::string TextTransform::tidy(std::string_view text)
{
    std::vector<std::string> kept;
    for (const auto line : charset::lines(text)) {
        auto tidied = std::string(charset::trimWhitespace(collapseBlanks(line)));
        if (!tidied.empty() || (!kept.empty() && !kept.back().empty()))
            kept.push_back(std::move(tidied));
    }
    while (!kept.empty() && kept.back().empty())
        kept.pop_back();
    std::string out;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += kept[i];
    }
    return out;
}

std::optional<std::string> TextTransform::json(std::string_view text, bool pretty)
{
    const auto trimmed = charset::trimWhitespaceAndNewlines(text);
    if (trimmed.empty() || (trimmed.front() != '{' && trimmed.front() != '['))
        return std::nullopt;
    if (!quillmere::json::nestingWithin(trimmed, kMaxJsonDepth))
        return std::nullopt;
    const auto value = nlohmann::ordered_json::parse(trimmed, nullptr, false);
    if (value.is_discarded() || !hasOnlyFiniteNumbers(value))
        return std::nullopt;
    quillmere::json::WriteOptions options;
    options.escapeSlashes = false;
    if (pretty) {
        options.pretty = true;
        options.sortedKeys = true;
        options.keySeparator = ": ";
    }
    return quillmere::json::write(value, options);
}

std::optional<std::string> TextTransform::cleanLinkOf(std::string_view text)
{
    const auto trimmed = charset::trimWhitespaceAndNewlines(text);
    if (charset::containsWhitespaceOrNewline(trimmed))
        return std::nullopt;
    auto link = url::parse(trimmed);
    if (!link || !link->scheme || !link->scheme->starts_with("http") || !link->query)
        return std::nullopt;

    std::string keptQuery;
    bool keptAny = false;
    bool removedAny = false;
    for (const auto& item : url::queryItems(*link->query)) {
        const auto name = text::lowercased(item.name);
        if (name.starts_with("utm_") || trackingParameters().contains(name)) {
            removedAny = true;
            continue;
        }
        if (keptAny)
            keptQuery += '&';
        keptQuery += item.raw;
        keptAny = true;
    }
    if (!removedAny)
        return std::nullopt;
    link->query = keptAny ? std::optional<std::string>(std::move(keptQuery)) : std::nullopt;
    return link->toString();
}

std::optional<std::string> TextTransform::base64DecodeOf(std::string_view text)
{
    std::string normalized(charset::trimWhitespaceAndNewlines(text));
    for (char& c : normalized) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
    }
    if (normalized.size() < 4)
        return std::nullopt;
    for (char c : normalized) {
        if (!isBase64Character(c))
            return std::nullopt;
    }
    while (normalized.size() % 4 != 0)
        normalized += '=';
    const auto bytes = base64::decode(normalized);
    if (!bytes)
        return std::nullopt;
    std::string decoded(bytes->begin(), bytes->end());
    if (!utf8::isValid(decoded) || hasForbiddenControl(decoded))
        return std::nullopt;
    return decoded;
}

std::optional<std::string> TextTransform::slugOf(std::string_view text)
{
    if (utf8::exceedsGraphemes(text, kSlugMaxCharacters))
        return std::nullopt;
    const auto folded = text::lowercased(text::foldForSearch(text));
    std::string out;
    bool pendingDash = false;
    for (char c : folded) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            if (pendingDash && !out.empty())
                out += '-';
            pendingDash = false;
            out += c;
        } else {
            pendingDash = true;
        }
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

} // namespace quillmere

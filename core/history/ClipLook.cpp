#include "core/history/ClipLook.h"

#include "core/history/ClipItem.h"
#include "core/support/CharacterClass.h"
#include "core/support/Graphemes.h"
#include "core/support/TextCase.h"
#include "core/support/Url.h"
#include "core/support/Utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

namespace quillmere {

namespace {

constexpr std::size_t kMaxEmailCharacters = 254;
constexpr std::size_t kMaxOneLineCodeCharacters = 299;

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The pieces of the text between newline characters that are not empty,
// one by one, until `visit` answers false.
void forEachNonEmptyLine(std::string_view text, const std::function<bool(std::string_view line)>& visit)
{
    charset::forEachLine(text, [&](std::string_view line) { return line.empty() || visit(line); });
}

// The whole piece as a finite number: optional sign, digits, point, exponent.
std::optional<double> strictNumber(std::string_view text)
{
    // One sign at most: "+-0" is not a number.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    if (text.empty() || !(isAsciiDigit(text.front()) || text.front() == '.' || (!plus && text.front() == '-')))
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> channel(std::string_view piece, double scale)
{
    if (!piece.empty() && piece.back() == '%') {
        const auto number = strictNumber(piece.substr(0, piece.size() - 1));
        return number ? std::optional<double>(*number / 100) : std::nullopt;
    }
    const auto number = strictNumber(piece);
    return number ? std::optional<double>(*number / scale) : std::nullopt;
}

bool inUnitRange(double value)
{
    return value >= 0 && value <= 1;
}

std::optional<ClipLook::RGBA> rgbFunction(std::string_view s)
{
    const auto open = s.find('(');
    if (open == std::string_view::npos || s.empty() || s.back() != ')' || open + 1 > s.size() - 1)
        return std::nullopt;
    const auto inner = s.substr(open + 1, s.size() - 1 - (open + 1));

    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= inner.size(); ++i) {
        if (i < inner.size() && inner[i] != ',' && inner[i] != ' ' && inner[i] != '/')
            continue;
        const auto piece = charset::trimWhitespace(inner.substr(start, i - start));
        if (!piece.empty())
            pieces.push_back(piece);
        start = i + 1;
    }
    if (pieces.size() != 3 && pieces.size() != 4)
        return std::nullopt;

    std::array<double, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto value = channel(pieces[i], 255);
        if (!value || !inUnitRange(*value))
            return std::nullopt;
        rgb[i] = *value;
    }
    double alpha = 1;
    if (pieces.size() == 4) {
        const auto value = channel(pieces[3], 1);
        if (!value || !inUnitRange(*value))
            return std::nullopt;
        alpha = *value;
    }
    return ClipLook::RGBA{rgb[0], rgb[1], rgb[2], alpha, std::string(s)};
}

// Only as many lines are joined as the description can hold: a text of a
// million lines is read no further than its first few.
std::string shortened(std::string_view text, std::size_t limit)
{
    std::string joined;
    bool exceeds = false;
    forEachNonEmptyLine(text, [&](std::string_view line) {
        if (!joined.empty())
            joined += ' ';
        joined += line;
        // Trailing blanks may still be followed by more words.
        exceeds = utf8::exceedsGraphemes(charset::trimWhitespace(joined), limit);
        return !exceeds;
    });
    const auto trimmed = charset::trimWhitespace(joined);
    if (!exceeds)
        return std::string(trimmed);
    return utf8::graphemePrefix(trimmed, limit) + "\u2026";
}

std::string lastPathComponent(const std::filesystem::path& path)
{
    auto name = path.filename();
    if (name.empty())
        name = path.parent_path().filename();
    return name.string();
}

std::string withCount(std::string format, std::size_t count)
{
    if (const auto at = format.find("%d"); at != std::string::npos)
        format.replace(at, 2, std::to_string(count));
    return format;
}

ClipLook linkLook(const ClipItem& item)
{
    const auto parsed = url::parse(charset::trimWhitespaceAndNewlines(item.text));
    if (!parsed || !parsed->host)
        return {ClipLook::Text{}};
    std::string host = *parsed->host;
    if (host.starts_with("www."))
        host.erase(0, 4);
    std::string path = url::removingPercentEncoding(parsed->path).value_or(parsed->path);
    // A link's path is shown without its trailing slash; the root stays "/".
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (parsed->query && !parsed->query->empty())
        path += "?" + *parsed->query;
    if (path == "/")
        path.clear();
    return {ClipLook::Link{std::move(host), std::move(path)}};
}

ClipLook textLook(const ClipItem& item)
{
    const auto trimmed = charset::trimWhitespaceAndNewlines(item.text);
    if (auto rgba = ClipLook::color(trimmed))
        return {std::move(*rgba)};
    if (ClipLook::isEmail(trimmed))
        return {ClipLook::Email{std::string(trimmed)}};
    if (ClipLook::looksLikeCode(item.text))
        return {ClipLook::Code{}};
    return {ClipLook::Text{}};
}

} // namespace

bool ClipLook::RGBA::isLight() const
{
    return 0.299 * r + 0.587 * g + 0.114 * b > 0.62;
}

ClipLook ClipLook::of(const ClipItem& item)
{
    switch (item.kind) {
    case ClipKind::image: return {Image{}};
    case ClipKind::files: return {Files{}};
    case ClipKind::link: return linkLook(item);
    case ClipKind::text: return textLook(item);
    }
    return {Text{}};
}

std::optional<ClipLook::RGBA> ClipLook::color(std::string_view text)
{
    if (text.size() >= 3 && text::lowercased(text.substr(0, 3)) == "rgb")
        return rgbFunction(text);
    // The longest hex notation is "#" and eight digits.
    if (text.size() > 9)
        return std::nullopt;
    auto h = text::lowercased(text);
    const bool hasHash = h.starts_with("#");
    if (hasHash)
        h.erase(0, 1);
    if (h.empty())
        return std::nullopt;
    bool hasLetter = false;
    for (char c : h) {
        if (!isHexDigit(c))
            return std::nullopt;
        hasLetter = hasLetter || !isAsciiDigit(c);
    }
    std::string digits = h;
    if (h.size() == 3) {
        if (!hasHash)
            return std::nullopt;
        digits = {h[0], h[0], h[1], h[1], h[2], h[2]};
    } else if (h.size() == 6 || h.size() == 8) {
        if (!hasHash && !hasLetter)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    std::uint64_t v = std::stoull(digits, nullptr, 16);
    double a = 1;
    if (digits.size() == 8) {
        a = static_cast<double>(v & 0xFF) / 255;
        v >>= 8;
    }
    const auto label = text::uppercased(hasHash ? std::string(text) : "#" + std::string(text));
    return RGBA{static_cast<double>((v >> 16) & 0xFF) / 255, static_cast<double>((v >> 8) & 0xFF) / 255,
        static_cast<double>(v & 0xFF) / 255, a, label};
}

bool ClipLook::isEmail(std::string_view text)
{
    // The pattern admits ASCII only, so bytes count characters here.
    if (charset::containsWhitespaceOrNewline(text) || text.size() > kMaxEmailCharacters)
        return false;
    const auto at = text.find('@');
    if (at == std::string_view::npos || at == 0)
        return false;
    for (char c : text.substr(0, at)) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && std::string_view("._%+-").find(c) == std::string_view::npos)
            return false;
    }
    const auto domain = text.substr(at + 1);
    for (char c : domain) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '.' && c != '-')
            return false;
    }
    const auto dot = domain.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const auto topLevel = domain.substr(dot + 1);
    if (topLevel.size() < 2)
        return false;
    for (char c : topLevel) {
        if (!isAsciiLetter(c))
            return false;
    }
    return true;
}

bool ClipLook::looksLikeCode(std::string_view text)
{
    std::size_t lines = 0;
    forEachNonEmptyLine(text, [&](std::string_view) { return ++lines < 2; });
    if (lines < 2) {
        static constexpr std::array<std::string_view, 7> oneLineSigns{
            "=> {", "){", ") {", "();", "</", "import ", "#include"};
        bool hasSign = false;
        for (const auto sign : oneLineSigns)
            hasSign = hasSign || text.find(sign) != std::string_view::npos;
        return hasSign && !utf8::exceedsGraphemes(text, kMaxOneLineCodeCharacters);
    }
    static constexpr std::array<std::string_view, 17> signs{"{", "}", ";", "=>", "->", "func ", "def ", "const ",
        "let ", "var ", "import ", "return ", "class ", "</", "#include", "fn ", "public "};
    int count = 0;
    for (const auto sign : signs)
        count += text.find(sign) != std::string_view::npos ? 1 : 0;
    if (count >= 2)
        return true;
    if (count == 0)
        return false;
    bool indented = false;
    forEachNonEmptyLine(text, [&](std::string_view line) {
        indented = line.starts_with("  ") || line.starts_with("\t");
        return !indented;
    });
    return indented;
}

double ClipLook::hue(std::string_view text)
{
    std::uint32_t h = 2166136261u;
    for (const char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<double>(h % 360) / 360;
}

std::string ClipLook::spoken(const ClipItem& item, const Localizer& localize)
{
    const auto word = [&](std::string_view english) {
        return localize ? localize(english) : std::string(english);
    };
    const std::string pinned = item.pinned ? word(", pinned") : std::string();
    const auto look = of(item);

    if (const auto* link = std::get_if<Link>(&look.value))
        return word("Link") + pinned + ", " + link->host;
    if (const auto* rgba = std::get_if<RGBA>(&look.value)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", static_cast<int>(rgba->r * 255) & 0xFF,
            static_cast<int>(rgba->g * 255) & 0xFF, static_cast<int>(rgba->b * 255) & 0xFF);
        return word("Colour") + pinned + ", " + hex;
    }
    if (const auto* email = std::get_if<Email>(&look.value))
        return word("Email address") + pinned + ", " + email->address;
    if (std::holds_alternative<Text>(look.value))
        return word("Text") + pinned + ": " + shortened(item.text, 120);
    if (std::holds_alternative<Code>(look.value))
        return word("Code") + pinned + ": " + shortened(item.text, 80);
    if (std::holds_alternative<Image>(look.value)) {
        if (item.ocrText && !item.ocrText->empty())
            return word("Picture") + pinned + word(" with the text: ") + shortened(*item.ocrText, 80);
        return word("Picture") + pinned;
    }

    const auto files = item.fileURLs();
    const auto head = files.size() == 1 ? word("File") : withCount(word("%d files"), files.size());
    std::string list;
    for (std::size_t i = 0; i < files.size() && i < 3; ++i) {
        if (i > 0)
            list += ", ";
        list += lastPathComponent(files[i]);
    }
    if (files.size() > 3)
        list += withCount(word(" and %d more"), files.size() - 3);
    return head + pinned + ": " + list;
}

} // namespace quillmere

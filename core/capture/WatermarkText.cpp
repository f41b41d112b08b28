#include "core/capture/WatermarkText.h"

#include "core/support/CharacterClass.h"
#include "core/support/IcuText.h"

#include <unicode/regex.h>

#include <memory>
#include <optional>
#include <vector>

namespace quillmere::WatermarkText {

namespace {

using icu_text::toUnicode;
using icu_text::toUtf8;

// Compiled once; a pattern is safe to share, each use makes its own matcher.
const icu::RegexPattern* separatorPattern()
{
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
            toUnicode("\\s*[·•|｜／/]\\s*|\\s+[-–—]\\s+|\\s{2,}"), 0, status));
        return U_FAILURE(status) ? nullptr : std::move(compiled);
    }();
    return pattern.get();
}

struct Part {
    std::string separator; // the text that stood before the part; empty for the first
    std::string body;
};

std::vector<Part> split(std::string_view line)
{
    const icu::UnicodeString text = toUnicode(line);
    std::vector<Part> parts;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(
        separatorPattern() ? separatorPattern()->matcher(text, status) : nullptr);
    if (!matcher || U_FAILURE(status))
        return {Part{{}, std::string(line)}};

    icu::UnicodeString separator;
    int32_t partStart = 0;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        parts.push_back({toUtf8(separator), toUtf8(text.tempSubStringBetween(partStart, start))});
        separator = text.tempSubStringBetween(start, end);
        partStart = end;
    }
    parts.push_back({toUtf8(separator), toUtf8(text.tempSubString(partStart))});
    return parts;
}

void replaceAll(std::string& text, const std::string& token, const std::string& value)
{
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

// The part with its placeholders filled in, or none when one of them has no value.
std::optional<std::string> fill(std::string body, const WatermarkContext& context)
{
    for (const auto variable : allWatermarkVariables) {
        const std::string placeholder = token(variable);
        if (body.find(placeholder) == std::string::npos)
            continue;
        const auto filled = value(variable, context);
        if (!filled)
            return std::nullopt;
        replaceAll(body, placeholder, *filled);
    }
    return body;
}

std::string resolveLine(std::string_view line, const WatermarkContext& context)
{
    std::string result;
    for (const auto& part : split(line)) {
        const auto filled = fill(part.body, context);
        if (!filled)
            continue;
        const auto trimmed = charset::trimWhitespace(*filled);
        if (trimmed.empty())
            continue;
        if (!result.empty())
            result += part.separator;
        result += trimmed;
    }
    return std::string(charset::trimWhitespace(result));
}

} // namespace

std::string resolve(std::string_view text, const WatermarkContext& in)
{
    std::string normalised(text);
    replaceAll(normalised, "\r\n", "\n");

    std::string result;
    bool first = true;
    std::size_t start = 0;
    while (start <= normalised.size()) {
        std::size_t end = normalised.find('\n', start);
        if (end == std::string::npos)
            end = normalised.size();
        const std::string line = resolveLine(std::string_view(normalised).substr(start, end - start), in);
        if (!line.empty()) {
            if (!first)
                result += '\n';
            result += line;
            first = false;
        }
        start = end + 1;
    }
    return result;
}

std::string resolvedText(const Watermark& watermark, const WatermarkContext& in)
{
    return resolve(watermark.text, in);
}

std::string appending(WatermarkVariable variable, std::string_view to)
{
    const std::size_t lineStart = to.rfind('\n');
    const std::string_view lastLine =
        charset::trimWhitespace(lineStart == std::string_view::npos ? to : to.substr(lineStart + 1));
    const bool joins = !lastLine.empty() && !lastLine.ends_with("@") && !lastLine.ends_with("©");
    if (!joins)
        return std::string(to) + token(variable);
    std::string_view kept = to;
    while (kept.ends_with(' '))
        kept.remove_suffix(1);
    return std::string(kept) + " · " + token(variable);
}

} // namespace quillmere::WatermarkText

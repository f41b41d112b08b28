#include "core/history/ClipRules.h"

#include "core/support/CharacterClass.h"
#include "core/support/Graphemes.h"
#include "core/support/TextFold.h"
#include "core/support/Url.h"
#include "core/support/Utf8.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace quillmere::ClipRules {

namespace {

constexpr std::array<std::string_view, 2> kCodeApps{"com.apple.MobileSMS", "com.apple.mail"};
constexpr std::size_t kMaxCodeTextLength = 160;
constexpr std::size_t kMaxAddressLength = 4096;

constexpr char16_t kBareCodePattern[] = u"^[0-9]{4,8}$";
constexpr char16_t kExclusionPattern[] =
    u"\\b(status|postal|zip|area|country|error|exit|return|dead|source|promo|discount|bar|qr)\\s+code\\b";
constexpr char16_t kCodePattern[] =
    u"(验证码|校验码|动态码|\\bcode\\b|\\bpasscode\\b|\\bOTP\\b|\\bPIN\\b)[^0-9]{0,12}(?<![0-9A-Za-z-])[0-9]{4,8}(?![0-9])"
    u"|(?<![0-9A-Za-z-])[0-9]{4,8}(?![0-9])[^0-9]{0,24}(验证码|校验码|动态码|\\bcode\\b|\\bpasscode\\b|\\bOTP\\b|\\bPIN\\b)";

std::unique_ptr<icu::RegexPattern> compile(const char16_t* pattern, uint32_t flags)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString(pattern), flags, parseError, status));
    if (U_FAILURE(status))
        return nullptr;
    return compiled;
}

// Compiled once, on first use; a pattern is safe to share between threads.
struct CodePatterns {
    std::unique_ptr<icu::RegexPattern> bare = compile(kBareCodePattern, 0);
    std::unique_ptr<icu::RegexPattern> exclusion = compile(kExclusionPattern, UREGEX_CASE_INSENSITIVE);
    std::unique_ptr<icu::RegexPattern> code = compile(kCodePattern, UREGEX_CASE_INSENSITIVE);
};

const CodePatterns& codePatterns()
{
    static const CodePatterns patterns;
    return patterns;
}

bool matches(const icu::RegexPattern* pattern, const icu::UnicodeString& text)
{
    if (!pattern)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    if (U_FAILURE(status))
        return false;
    const bool found = matcher->find(status);
    return U_SUCCESS(status) && found;
}

std::string lowercasedAscii(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return out;
}

} // namespace

bool isRecordableText(std::string_view text)
{
    return text.size() <= maxTextBytes && !utf8::exceedsGraphemes(text, static_cast<std::size_t>(maxTextLength));
}

bool isVerificationCode(std::string_view text, const std::optional<std::string>& app)
{
    const auto trimmed = charset::trimUnicodeWhiteSpace(text);
    // A bare code is a few digits: a longer text is neither kind of code,
    // and a huge copy is not converted and searched for one.
    if (utf8::exceedsGraphemes(trimmed, kMaxCodeTextLength))
        return false;
    const auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(trimmed.data(), static_cast<std::int32_t>(trimmed.size())));
    const auto& patterns = codePatterns();

    if (app && std::ranges::find(kCodeApps, *app) != kCodeApps.end() && matches(patterns.bare.get(), unicode))
        return true;
    if (matches(patterns.exclusion.get(), unicode))
        return false;
    return matches(patterns.code.get(), unicode);
}

std::optional<double> timeToLive(AppRule rule, const std::optional<std::string>& text,
                                 const std::optional<std::string>& app)
{
    if (text && isVerificationCode(*text, app))
        return codeLife;
    if (rule == AppRule::hourly)
        return hourly;
    return std::nullopt;
}

std::optional<WebAddress> webAddress(std::string_view text)
{
    const auto trimmed = charset::trimUnicodeWhiteSpace(text);
    if (trimmed.empty() || utf8::exceedsGraphemes(trimmed, kMaxAddressLength) || charset::containsUnicodeWhiteSpace(trimmed))
        return std::nullopt;

    const auto parsed = url::parse(trimmed);
    if (!parsed || !parsed->scheme)
        return std::nullopt;
    auto scheme = lowercasedAscii(*parsed->scheme);
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    if (!parsed->host || parsed->host->empty())
        return std::nullopt;
    return WebAddress{std::string(trimmed), std::move(scheme), *parsed->host};
}

ClipKind kind(std::string_view text)
{
    return webAddress(text) ? ClipKind::link : ClipKind::text;
}

std::string fold(std::string_view text)
{
    return text::foldForSearch(text);
}

std::vector<std::string> searchWords(std::string_view text)
{
    return charset::splitAtUnicodeWhiteSpace(fold(text));
}

} // namespace quillmere::ClipRules

#include "core/support/IcuText.h"

namespace quillmere::icu_text {

icu::UnicodeString toUnicode(std::string_view utf8)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string toUtf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::BreakIterator* characterBreaker()
{
    thread_local const std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_FAILURE(status) ? nullptr : std::move(created);
    }();
    return breaker.get();
}

std::optional<std::vector<int32_t>> characterEnds(const icu::UnicodeString& text, std::size_t limit)
{
    auto* breaker = characterBreaker();
    if (!breaker)
        return std::nullopt;
    std::vector<int32_t> ends;
    breaker->setText(text);
    breaker->first();
    for (int32_t end = breaker->next(); end != icu::BreakIterator::DONE && ends.size() < limit; end = breaker->next())
        ends.push_back(end);
    return ends;
}

std::optional<std::size_t> characterCount(const icu::UnicodeString& text)
{
    auto* breaker = characterBreaker();
    if (!breaker)
        return std::nullopt;
    std::size_t count = 0;
    breaker->setText(text);
    breaker->first();
    while (breaker->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

} // namespace quillmere::icu_text

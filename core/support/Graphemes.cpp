#include "core/support/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

namespace quillmere::utf8 {

namespace {

struct UTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

// Splits one run of valid UTF-8 into clusters.
void appendClusters(std::string_view run, icu::BreakIterator& breaker, std::vector<std::string_view>& out)
{
    if (run.empty())
        return;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextCloser> text(
        utext_openUTF8(nullptr, run.data(), static_cast<int64_t>(run.size()), &status));
    if (U_FAILURE(status)) {
        out.push_back(run);
        return;
    }
    breaker.setText(text.get(), status);
    if (U_FAILURE(status)) {
        out.push_back(run);
        return;
    }
    int32_t start = breaker.first();
    for (int32_t end = breaker.next(); end != icu::BreakIterator::DONE; end = breaker.next()) {
        out.push_back(run.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        start = end;
    }
}

} // namespace

std::vector<std::string_view> graphemes(std::string_view text)
{
    std::vector<std::string_view> out;
    if (text.empty())
        return out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaker(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        out.push_back(text);
        return out;
    }
    // Break iterators report byte offsets only for well-formed text, so the
    // text is split into valid runs and the bad bytes between them.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t runStart = 0;
    for (int32_t i = 0; i < length;) {
        const int32_t at = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0)
            continue;
        appendClusters(text.substr(static_cast<std::size_t>(runStart), static_cast<std::size_t>(at - runStart)), *breaker, out);
        for (int32_t bad = at; bad < i; ++bad)
            out.push_back(text.substr(static_cast<std::size_t>(bad), 1));
        runStart = i;
    }
    appendClusters(text.substr(static_cast<std::size_t>(runStart)), *breaker, out);
    return out;
}

char32_t firstCodePoint(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(bytes, i, static_cast<int32_t>(text.size()), c);
    return c < 0 ? 0 : static_cast<char32_t>(c);
}

} // namespace quillmere::utf8

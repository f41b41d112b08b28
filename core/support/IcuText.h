#pragma once

#include "core/support/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the core's ICU-backed text helpers share: moving text between UTF-8
// and ICU strings, and finding user-perceived characters (extended grapheme
// clusters). Meant for those helpers, not for models.
namespace quillmere::icu_text {

// Invalid UTF-8 reads as U+FFFD, one per maximal ill-formed sequence.
icu::UnicodeString toUnicode(std::string_view utf8);
std::string toUtf8(const icu::UnicodeString& text);

// Making a character break iterator costs far more than using one, so each
// thread keeps one; null when ICU has no break data. A user must be done with
// it before calling anything that may use it too.
icu::BreakIterator* characterBreaker();

// The UTF-16 offsets where the first `limit` characters of `text` end, in
// order; nothing when ICU has no break data.
std::optional<std::vector<int32_t>> characterEnds(const icu::UnicodeString& text,
                                                  std::size_t limit = std::numeric_limits<std::size_t>::max());

// How many characters `text` has; nothing when ICU has no break data.
std::optional<std::size_t> characterCount(const icu::UnicodeString& text);

// Calls `visit(view)` for each character of UTF-8 text as ICU's UTF-8 reader
// sees it (an ill-formed sequence reads as U+FFFD and breaks like one) until
// it returns false; returns false when stopped. Without break data the whole
// text is one piece. `visit` must not split text itself.
template <typename Visit>
bool forEachCharacterView(std::string_view text, Visit&& visit)
{
    if (text.empty())
        return true;
    // In ASCII every byte is a character of its own except a CR LF pair.
    if (utf8::isAscii(text)) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            if (!visit(text.substr(i, crlf ? 2 : 1)))
                return false;
            i += crlf ? 1 : 0;
        }
        return true;
    }
    auto* breaker = characterBreaker();
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UText, UText* (*)(UText*)> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), utext_close);
    if (breaker && U_SUCCESS(status))
        breaker->setText(utext.get(), status);
    if (!breaker || U_FAILURE(status))
        return visit(text);
    int32_t start = breaker->first();
    for (int32_t end = breaker->next(); end != icu::BreakIterator::DONE; end = breaker->next()) {
        if (!visit(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))))
            return false;
        start = end;
    }
    return true;
}

} // namespace quillmere::icu_text

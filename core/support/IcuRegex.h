#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace quillmere {

// UTF-8 text as ICU sees it: UTF-16 units plus, for every unit boundary, the
// byte offset it came from, so matches can be reported in the caller's text.
// Invalid UTF-8 reads as U+FFFD (one per maximal ill-formed sequence).
class Utf16Text {
public:
    explicit Utf16Text(std::string_view utf8);

    Utf16Text(const Utf16Text&) = delete;
    Utf16Text& operator=(const Utf16Text&) = delete;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    const icu::UnicodeString& string() const { return string_; }
    std::u16string_view units() const { return units_; }
    int32_t length() const { return static_cast<int32_t>(units_.size()); }

    // Byte offset of a unit boundary; npos inside a surrogate pair or out of range.
    std::size_t byteOffset(int32_t unitIndex) const;

    // The units in [start, end) as UTF-8.
    std::string utf8(int32_t start, int32_t end) const;

private:
    std::u16string units_;
    std::vector<uint32_t> byteOffsets_; // one per unit, plus the end
    icu::UnicodeString string_;         // read-only alias of units_
};

// A regular expression compiled once. Compiling a fixed pattern cannot fail
// in a correct build, so failure aborts. The compiled pattern is immutable
// and may hand out matchers to many threads at once.
class IcuRegex {
public:
    IcuRegex(std::u16string_view pattern, uint32_t flags = 0);

    // A matcher over `text` (which must outlive it), with no backtracking
    // stack limit so long inputs are searched to the end.
    std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& text) const;

private:
    std::unique_ptr<icu::RegexPattern> pattern_;
};

// The matches of a left-to-right search for `plain`, in linear time for
// patterns led by a character run. `guarded` is the same pattern with each
// run-led alternative refusing to start right after a character of its run
// (a negative look-behind); a match there would also have matched one
// position earlier. Only at the position where a search resumes, after the
// previous match, is the unguarded pattern tried.
std::vector<std::pair<int32_t, int32_t>> runLedMatches(const IcuRegex& plain, const IcuRegex& guarded,
                                                       const icu::UnicodeString& text);

} // namespace quillmere

#include "core/support/TextFold.h"

#include "core/support/IcuText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

namespace quillmere::text {

namespace {

constexpr UChar32 kCombiningVoicedMark = 0x3099;
constexpr UChar32 kCombiningSemiVoicedMark = 0x309A;

bool keepsMark(UChar32 c)
{
    return c == kCombiningVoicedMark || c == kCombiningSemiVoicedMark;
}

} // namespace

std::string foldForSearch(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto* caseFold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    const auto* nfd = icu::Normalizer2::getNFDInstance(status);
    const auto* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return std::string(text);

    const auto input = icu_text::toUnicode(text);
    // Decompose after folding so precomposed letters expose their marks.
    auto decomposed = nfd->normalize(caseFold->normalize(input, status), status);
    if (U_FAILURE(status))
        return std::string(text);

    icu::UnicodeString stripped;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (u_charType(c) == U_NON_SPACING_MARK && !keepsMark(c))
            continue;
        stripped.append(c);
    }
    auto composed = nfc->normalize(stripped, status);
    if (U_FAILURE(status))
        return std::string(text);
    return icu_text::toUtf8(composed);
}

} // namespace quillmere::text

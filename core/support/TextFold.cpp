#include "core/support/TextFold.h"

#include "core/support/IcuText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <optional>

namespace quillmere::text {

namespace {

constexpr UChar32 kCombiningVoicedMark = 0x3099;
constexpr UChar32 kCombiningSemiVoicedMark = 0x309A;

bool keepsMark(UChar32 c)
{
    return c == kCombiningVoicedMark || c == kCombiningSemiVoicedMark;
}

// For ASCII the whole folding is mapping A–Z to a–z; most copied text is
// ASCII, and search folds every stored text, so this path matters.
std::optional<std::string> foldAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

} // namespace

std::string foldForSearch(std::string_view text)
{
    if (auto ascii = foldAscii(text))
        return std::move(*ascii);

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

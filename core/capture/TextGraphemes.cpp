#include "core/capture/TextGraphemes.h"

#include "core/support/IcuRegex.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quillmere {

std::vector<std::string> graphemeClusters(std::string_view text)
{
    std::vector<std::string> out;
    const Utf16Text units(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        for (int32_t i = 0; i < units.length(); ++i) // no break data: one unit each
            out.push_back(units.utf8(i, i + 1));
        return out;
    }
    it->setText(units.string());
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        out.push_back(units.utf8(start, end));
    return out;
}

bool isWhitespaceCharacter(std::string_view character)
{
    if (character.empty())
        return false;
    UChar32 c = 0;
    int32_t i = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(character.data()), i, static_cast<int32_t>(character.size()), c);
    return c >= 0 && u_isUWhiteSpace(c);
}

} // namespace quillmere

#include "core/capture/TextGraphemes.h"

#include "core/support/CharacterClass.h"
#include "core/support/Graphemes.h"
#include "core/support/IcuRegex.h"
#include "core/support/IcuText.h"

namespace quillmere {

std::vector<std::string> graphemeClusters(std::string_view text)
{
    std::vector<std::string> out;
    const Utf16Text units(text);
    const auto ends = icu_text::characterEnds(units.string());
    if (!ends) {
        for (int32_t i = 0; i < units.length(); ++i) // no break data: one unit each
            out.push_back(units.utf8(i, i + 1));
        return out;
    }
    int32_t start = 0;
    for (const int32_t end : *ends) {
        out.push_back(units.utf8(start, end));
        start = end;
    }
    return out;
}

bool isWhitespaceCharacter(std::string_view character)
{
    return charset::isUnicodeWhiteSpace(utf8::firstCodePoint(character));
}

} // namespace quillmere

#pragma once

#include <string_view>

// The acceptance tests behind the private-detail finder, on UTF-16 text as
// the matcher reports it.
namespace quillmere::SensitiveText::checks {

// Luhn (ISO/IEC 7812-1) over the number characters of the text, which must
// be 13 to 19 and not all the same.
bool isCardNumber(std::u16string_view candidate);

// GB 11643-1999 check character (ISO 7064 MOD 11-2); x counts as X.
bool isIdentityNumber(std::u16string_view candidate);

// ISO 13616 MOD 97-10, spaces ignored.
bool isIban(std::u16string_view candidate);

// At least this many number characters.
bool hasDigits(std::u16string_view candidate, int minimum);

// Mixed character classes with enough distinct characters to look generated.
bool looksRandom(std::u16string_view candidate);

} // namespace quillmere::SensitiveText::checks

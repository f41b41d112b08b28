#include "core/capture/SensitiveTextChecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace quillmere::SensitiveText::checks {
namespace {

std::vector<UChar32> codePoints(std::u16string_view text)
{
    std::vector<UChar32> out;
    out.reserve(text.size());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, length, c);
        out.push_back(c);
    }
    return out;
}

bool isNumber(UChar32 c)
{
    switch (u_charType(c)) {
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
        return true;
    default:
        return false;
    }
}

std::optional<int> wholeNumberValue(UChar32 c)
{
    const double value = u_getNumericValue(c);
    if (value == U_NO_NUMERIC_VALUE || value < 0 || value != std::floor(value) || value > 1e6)
        return std::nullopt;
    return static_cast<int>(value);
}

std::vector<UChar32> numbers(std::u16string_view text)
{
    std::vector<UChar32> out;
    for (UChar32 c : codePoints(text))
        if (isNumber(c))
            out.push_back(c);
    return out;
}

bool passesLuhn(const std::vector<UChar32>& digits)
{
    int sum = 0;
    bool doubled = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const auto value = wholeNumberValue(*it);
        if (!value)
            return false;
        int d = *value;
        if (doubled) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum = (sum + d) % 10;
        doubled = !doubled;
    }
    return sum == 0;
}

} // namespace

bool isCardNumber(std::u16string_view candidate)
{
    const auto digits = numbers(candidate);
    if (digits.size() < 13 || digits.size() > 19)
        return false;
    bool allSame = true;
    for (UChar32 c : digits)
        allSame = allSame && c == digits.front();
    return !allSame && passesLuhn(digits);
}

bool isIdentityNumber(std::u16string_view candidate)
{
    auto chars = codePoints(candidate);
    if (chars.size() != 18)
        return false;
    for (auto& c : chars)
        c = u_toupper(c);
    int sum = 0;
    int weight = 1; // 2^(17 - i) mod 11, built from the last position backwards
    std::array<int, 17> weights{};
    for (int i = 16; i >= 0; --i) {
        weight = weight * 2 % 11;
        weights[static_cast<std::size_t>(i)] = weight;
    }
    for (std::size_t i = 0; i < 17; ++i) {
        const int32_t digit = u_charDigitValue(chars[i]);
        if (digit < 0)
            return false;
        sum += digit * weights[i];
    }
    static constexpr char16_t kCheck[] = u"10X98765432";
    return chars[17] == static_cast<UChar32>(kCheck[sum % 11]);
}

bool isIban(std::u16string_view candidate)
{
    std::vector<UChar32> chars;
    for (UChar32 c : codePoints(candidate))
        if (c != u' ')
            chars.push_back(u_toupper(c));
    if (chars.size() < 15 || chars.size() > 34)
        return false;
    std::rotate(chars.begin(), chars.begin() + 4, chars.end());
    int remainder = 0;
    for (UChar32 c : chars) {
        const int32_t digit = u_charDigitValue(c);
        if (digit >= 0)
            remainder = remainder * 10 + digit;
        else if (c >= u'A' && c <= u'Z')
            remainder = remainder * 100 + (c - 55);
        else
            return false;
        remainder %= 97;
    }
    return remainder == 1;
}

bool hasDigits(std::u16string_view candidate, int minimum)
{
    return static_cast<int>(numbers(candidate).size()) >= minimum;
}

bool looksRandom(std::u16string_view candidate)
{
    const auto chars = codePoints(candidate);
    if (chars.size() < 32)
        return false;
    int lower = 0;
    int upper = 0;
    int digits = 0;
    for (UChar32 c : chars) {
        if (u_hasBinaryProperty(c, UCHAR_LOWERCASE))
            ++lower;
        else if (u_hasBinaryProperty(c, UCHAR_UPPERCASE))
            ++upper;
        else if (isNumber(c))
            ++digits;
    }
    const int classes = (lower > 0) + (upper > 0) + (digits > 0);
    if (classes < 2 || digits < 3)
        return false;
    const std::set<UChar32> distinct(chars.begin(), chars.end());
    const double ratio = static_cast<double>(distinct.size()) / static_cast<double>(chars.size());
    return ratio > 0.3 || distinct.size() >= 14;
}

} // namespace quillmere::SensitiveText::checks

#include "core/history/PayloadName.h"

#include "core/support/Uuid.h"

#include <cmath>
#include <ctime>

namespace quillmere::payload {

namespace {

constexpr std::size_t kStampLength = 15; // yyyyMMdd-HHmmss
constexpr std::size_t kUuidPartLength = 8;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isUpperHex(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F');
}

} // namespace

std::string makeName(double secondsSince1970, std::string_view extension)
{
    const auto seconds = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name(stamp);
    name += '-';
    name += Uuid::random().string().substr(0, kUuidPartLength);
    name += '.';
    name += extension;
    return name;
}

bool isName(std::string_view name, std::string_view extension)
{
    if (name.size() != kStampLength + 1 + kUuidPartLength + 1 + extension.size())
        return false;
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const bool ok = i == 8 ? name[i] == '-' : isDigit(name[i]);
        if (!ok)
            return false;
    }
    if (name[kStampLength] != '-')
        return false;
    for (std::size_t i = kStampLength + 1; i < kStampLength + 1 + kUuidPartLength; ++i) {
        if (!isUpperHex(name[i]))
            return false;
    }
    const auto dot = kStampLength + 1 + kUuidPartLength;
    return name[dot] == '.' && name.substr(dot + 1) == extension;
}

} // namespace quillmere::payload

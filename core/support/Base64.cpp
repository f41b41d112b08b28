#include "core/support/Base64.h"

#include <array>
#include <cstdint>

namespace quillmere::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of each byte as a digit, or -1.
constexpr std::array<std::int8_t, 256> kValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 64; ++digit)
        values[static_cast<unsigned char>(kAlphabet[digit])] = static_cast<std::int8_t>(digit);
    return values;
}();

int valueOf(char c)
{
    return kValues[static_cast<unsigned char>(c)];
}

} // namespace

std::string encode(std::span<const uint8_t> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2)
            v |= uint32_t(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    if (padding > 2)
        return std::nullopt;

    // Whole groups of four digits, then the two or three before the padding
    // (a length of a multiple of four with at most two "=" leaves no other).
    const std::size_t dataLength = text.size() - padding;
    const std::size_t whole = dataLength / 4;
    const std::size_t rest = dataLength % 4;
    std::vector<uint8_t> out(whole * 3 + (rest == 0 ? 0 : rest - 1));
    const char* in = text.data();
    uint8_t* written = out.data();
    for (std::size_t group = 0; group < whole; ++group, in += 4, written += 3) {
        const int a = valueOf(in[0]), b = valueOf(in[1]), c = valueOf(in[2]), d = valueOf(in[3]);
        if ((a | b | c | d) < 0)
            return std::nullopt;
        const uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
        written[0] = static_cast<uint8_t>(v >> 16);
        written[1] = static_cast<uint8_t>(v >> 8);
        written[2] = static_cast<uint8_t>(v);
    }
    if (rest > 0) {
        const int a = valueOf(in[0]), b = valueOf(in[1]), c = rest == 3 ? valueOf(in[2]) : 0;
        if ((a | b | c) < 0)
            return std::nullopt;
        const uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6);
        written[0] = static_cast<uint8_t>(v >> 16);
        if (rest == 3)
            written[1] = static_cast<uint8_t>(v >> 8);
    }
    return out;
}

} // namespace quillmere::base64

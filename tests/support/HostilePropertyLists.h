#pragma once

// Hand-built property lists that attack a reader: deep nesting, shared
// objects standing for billions of values, a NUL byte in a key.

#include <cstdint>
#include <string>
#include <vector>

namespace quillmere::testing {

// A binary property list of the given encoded objects; object 0 is the top.
inline std::string binaryPlist(const std::vector<std::string>& objects)
{
    std::string out = "bplist00";
    std::vector<std::uint32_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        out += object;
    }
    const auto table = static_cast<std::uint64_t>(out.size());
    const auto bigEndian = [&](std::uint64_t value, int width) {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            out += static_cast<char>((value >> shift) & 0xFF);
    };
    for (const auto offset : offsets)
        bigEndian(offset, 4);
    out += std::string(6, '\0');
    out += static_cast<char>(4); // offset size
    out += static_cast<char>(4); // reference size
    bigEndian(objects.size(), 8);
    bigEndian(0, 8);
    bigEndian(table, 8);
    return out;
}

// Markers with a count: small counts in the low nibble, larger ones after it.
inline std::string counted(std::uint8_t kind, std::uint32_t count)
{
    std::string out;
    if (count < 15) {
        out += static_cast<char>(kind << 4 | count);
    } else {
        out += static_cast<char>(kind << 4 | 0xF);
        out += static_cast<char>(0x12);
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((count >> shift) & 0xFF);
    }
    return out;
}

inline std::string references(const std::vector<std::uint32_t>& indexes)
{
    std::string out;
    for (const auto index : indexes) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((index >> shift) & 0xFF);
    }
    return out;
}

inline std::string dataObject(std::uint32_t size) { return counted(0x4, size) + std::string(size, '\x5a'); }
inline std::string asciiObject(const std::string& text) { return counted(0x5, static_cast<std::uint32_t>(text.size())) + text; }
inline std::string arrayObject(const std::vector<std::uint32_t>& items) { return counted(0xA, static_cast<std::uint32_t>(items.size())) + references(items); }
inline std::string dictObject(std::uint32_t key, std::uint32_t value) { return counted(0xD, 1) + references({key, value}); }

// {"deep": [[[...]]], flag: true} with `depth` containers counting the
// dictionary.
inline std::string deepBinaryPlist(std::uint32_t depth, const std::string& flag = "flag")
{
    std::vector<std::string> objects{counted(0xD, 2) + references({1, 2, 4, 3}), asciiObject("deep"), asciiObject(flag), "\x09"};
    for (std::uint32_t level = 1; level < depth; ++level)
        objects.push_back(level + 1 < depth ? arrayObject({static_cast<std::uint32_t>(objects.size() + 1)}) : arrayObject({}));
    return binaryPlist(objects);
}

inline std::string deepXmlPlist(std::uint32_t depth, const std::string& flag = "flag")
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>" + flag
        + "</key><true/><key>deep</key>";
    for (std::uint32_t level = 1; level < depth; ++level)
        out += "<array>";
    for (std::uint32_t level = 1; level < depth; ++level)
        out += "</array>";
    return out + "</dict></plist>\n";
}

// {"bomb": a0}, each a_i an array of 16 references to a_(i+1), the last to
// the leaf object: 16^levels leaves.
inline std::string referenceBombPlist(std::uint32_t levels = 12, const std::string& leaf = asciiObject("x"))
{
    std::vector<std::string> objects{dictObject(1, 2), asciiObject("bomb")};
    for (std::uint32_t level = 0; level < levels; ++level) {
        const auto next = static_cast<std::uint32_t>(objects.size() + 1);
        objects.push_back(arrayObject(std::vector<std::uint32_t>(16, next)));
    }
    objects.push_back(leaf);
    return binaryPlist(objects);
}

// A dictionary whose key holds a NUL byte, as found in the wild (80 bytes).
inline std::string nulKeyPlist()
{
    static const unsigned char bytes[] = {0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd2, 0x01, 0x02, 0x03, 0x04,
        0x51, 0xe9, 0x6a, 0x51, 0x51, 0x63, 0xa4, 0x05, 0x06, 0x07, 0x10, 0x01, 0x05, 0x23, 0x04, 0x40, 0x51, 0x64, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x08, 0x0d, 0x0f, 0x1c, 0x1c, 0x25, 0x13, 0x11, 0x1c, 0x00, 0x00, 0x00, 0x00,
        0xe3, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x26};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

} // namespace quillmere::testing

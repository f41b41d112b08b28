#include "core/history/ShortWordIndex.h"

#include <unicode/utf8.h>

#include <algorithm>

namespace quillmere {

namespace {

constexpr std::uint32_t kAsciiLimit = 128;
// Above every code point, and above the stand-ins for invalid bytes.
constexpr std::uint64_t kNoSecond = 0x1FFFFF;
// An invalid byte stands for itself, apart from every code point.
constexpr std::uint32_t kInvalidByteBase = 0x110000;

// ASCII letters compare in either case, as LIKE compares them.
std::uint32_t folded(std::uint32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

template <typename Visit>
void forEachCodePoint(std::string_view text, Visit visit)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        const std::uint8_t lead = bytes[i];
        if (lead < kAsciiLimit) {
            visit(folded(lead));
            ++i;
            continue;
        }
        const std::int32_t at = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            for (std::int32_t bad = at; bad < i; ++bad)
                visit(kInvalidByteBase + bytes[bad]);
            continue;
        }
        visit(static_cast<std::uint32_t>(c));
    }
}

std::uint64_t singleKey(std::uint32_t c)
{
    return (std::uint64_t(c) << 21) | kNoSecond;
}

std::uint64_t pairKey(std::uint32_t first, std::uint32_t second)
{
    return (std::uint64_t(first) << 21) | second;
}

} // namespace

ShortWordIndex::ShortWordIndex(std::size_t commonAt)
    : commonAt_(commonAt), asciiSingles_(kAsciiLimit), asciiPairs_(kAsciiLimit * kAsciiLimit)
{
}

ShortWordIndex::~ShortWordIndex() = default;
ShortWordIndex::ShortWordIndex(ShortWordIndex&&) noexcept = default;
ShortWordIndex& ShortWordIndex::operator=(ShortWordIndex&&) noexcept = default;

bool ShortWordIndex::isShort(std::string_view word)
{
    std::size_t count = 0;
    bool valid = true;
    forEachCodePoint(word, [&](std::uint32_t c) {
        ++count;
        valid = valid && c < kInvalidByteBase;
    });
    return valid && count >= 1 && count <= maxWordLength;
}

ShortWordIndex::Entry& ShortWordIndex::entry(std::uint64_t key)
{
    const std::uint64_t first = key >> 21;
    const std::uint64_t second = key & kNoSecond;
    if (first < kAsciiLimit && second == kNoSecond)
        return asciiSingles_[first];
    if (first < kAsciiLimit && second < kAsciiLimit)
        return asciiPairs_[first * kAsciiLimit + second];
    return others_[key];
}

const ShortWordIndex::Entry* ShortWordIndex::lookup(std::uint64_t key) const
{
    const std::uint64_t first = key >> 21;
    const std::uint64_t second = key & kNoSecond;
    if (first < kAsciiLimit && second == kNoSecond)
        return &asciiSingles_[first];
    if (first < kAsciiLimit && second < kAsciiLimit)
        return &asciiPairs_[first * kAsciiLimit + second];
    const auto found = others_.find(key);
    return found == others_.end() ? nullptr : &found->second;
}

void ShortWordIndex::note(Entry& entry, std::int64_t clip)
{
    if (entry.lastClip == clip)
        return;
    entry.lastClip = clip;
    const bool common = entry.count > commonAt_;
    if (!common && revisiting_ && std::ranges::find(entry.clips, clip) != entry.clips.end())
        return;
    ++entry.count;
    if (entry.count > commonAt_) {
        if (!common)
            std::vector<std::int64_t>().swap(entry.clips);
        return;
    }
    entry.clips.push_back(clip);
}

void ShortWordIndex::add(std::int64_t clip, std::string_view body)
{
    revisiting_ = clip <= largestClip_;
    largestClip_ = std::max(largestClip_, clip);
    std::uint32_t previous = 0;
    bool hasPrevious = false;
    forEachCodePoint(body, [&](std::uint32_t c) {
        note(entry(singleKey(c)), clip);
        if (hasPrevious)
            note(entry(pairKey(previous, c)), clip);
        previous = c;
        hasPrevious = true;
    });
}

ShortWordIndex::Found ShortWordIndex::find(std::string_view word) const
{
    std::vector<std::uint32_t> points;
    forEachCodePoint(word, [&](std::uint32_t c) { points.push_back(c); });
    if (points.empty() || points.size() > maxWordLength)
        return {};
    const Entry* found = lookup(points.size() == 1 ? singleKey(points[0]) : pairKey(points[0], points[1]));
    if (!found || found->count == 0)
        return {};
    if (found->count > commonAt_)
        return {Extent::many, nullptr};
    return {Extent::few, &found->clips};
}

} // namespace quillmere

#include "core/capture/ScrollTrail.h"

#include <algorithm>
#include <map>

namespace quillmere {

ScrollTrail::ScrollTrail(int limit) : limit_(std::max(limit, 1)) {}

void ScrollTrail::append(std::vector<std::uint64_t> prints, int offset) {
    entries_.push_back({std::move(prints), offset});
    if (int(entries_.size()) > limit_)
        entries_.erase(entries_.begin(), entries_.end() - limit_);
}

std::optional<ScrollTrail::Located> ScrollTrail::locate(const std::vector<std::uint64_t>& prints, int top,
                                                        int bottom) const {
    const int n = static_cast<int>(prints.size());
    const int band = n - top - bottom;
    if (band < 1)
        return std::nullopt;
    const int minOverlap = band < 36 ? 12 : band / 3;

    std::map<int, Located> accepted;
    std::map<int, bool> checked; // verification depends on the position only
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (int(entry->prints.size()) != n)
            continue;
        const auto found = ScrollStitch::match(entry->prints, prints, minOverlap, 0.95);
        if (!found)
            continue;
        const int position = entry->offset + found->shift;
        if (!checked.contains(position)) {
            const bool ok = verified(prints, position, top, bottom);
            checked[position] = ok;
            if (ok)
                accepted[position] = {*found, entry->offset};
        }
        if (accepted.size() > 1)
            return std::nullopt;
    }
    if (accepted.empty())
        return std::nullopt;
    return accepted.begin()->second;
}

bool ScrollTrail::verified(const std::vector<std::uint64_t>& prints, int position, int top, int bottom) const {
    const int n = static_cast<int>(prints.size());
    long compared = 0;
    long equal = 0;
    for (const auto& entry : entries_) {
        if (int(entry.prints.size()) != n)
            continue;
        const int d = position - entry.offset;
        const int from = std::max(top, top - d);
        const int to = std::min(n - bottom, n - bottom - d);
        for (int l = from; l < to; ++l) {
            const std::uint64_t mine = prints[std::size_t(l)];
            const std::uint64_t theirs = entry.prints[std::size_t(l + d)];
            if (mine == 0 && theirs == 0)
                continue;
            ++compared;
            if (mine == theirs)
                ++equal;
        }
    }
    return compared >= 6 && double(equal) >= 0.9 * double(compared);
}

} // namespace quillmere

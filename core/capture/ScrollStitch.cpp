#include "core/capture/ScrollStitch.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace quillmere::ScrollStitch {

namespace {

constexpr std::uint64_t fnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t fnvPrime = 0x100000001b3ULL;

// Weights 54, 183, 19 sum to 256, so the weighted sum fits 16 bits;
// >> 8 gives 8-bit luma and >> 11 five bits.
inline unsigned weightedLuma(const std::uint8_t* pixel) {
    return 54u * pixel[0] + 183u * pixel[1] + 19u * pixel[2];
}

int usableWidth(int width, int ignoringRight) { return width - std::max(ignoringRight, 0); }

// Quantised luma of a run of pixels; a separate pass so that it vectorises.
void lumaRow(const std::uint8_t* row, int count, unsigned shift, std::uint8_t* out) {
    for (int x = 0; x < count; ++x)
        out[x] = static_cast<std::uint8_t>(weightedLuma(row + 4 * x) >> shift);
}

// Both quantisations from one read of the pixels.
void lumaRowBoth(const std::uint8_t* row, int count, std::uint8_t* five, std::uint8_t* eight) {
    for (int x = 0; x < count; ++x) {
        const unsigned luma = weightedLuma(row + 4 * x);
        five[x] = static_cast<std::uint8_t>(luma >> 11);
        eight[x] = static_cast<std::uint8_t>(luma >> 8);
    }
}

// Whether any luma differs from the first; kept out of the hash loop, where
// it would cost as much as the hash itself.
bool varies(const std::uint8_t* lumas, int count) {
    const std::uint8_t first = lumas[0];
    std::uint8_t differences = 0; // bytes, so the loop stays on bytes
    for (int x = 1; x < count; ++x)
        differences |= std::uint8_t(lumas[x] ^ first);
    return differences != 0;
}

std::uint64_t finishedPrint(std::uint64_t hash, bool varied) {
    if (!varied)
        return 0;
    return hash == 0 ? 1 : hash;
}

// Asks for the pixels of the rows to come a few cache lines at a time, so that
// reading memory overlaps with hashing instead of following it.
class Warmer {
public:
    Warmer(const std::uint8_t* from, std::size_t bytes, int steps)
        : at_(from), end_(from + bytes), perStep_(bytes / cacheLine / std::size_t(std::max(steps, 1)) + 1) {}

    void step() {
        for (std::size_t k = 0; k < perStep_ && at_ < end_; ++k, at_ += cacheLine)
            __builtin_prefetch(at_);
    }

private:
    static constexpr std::size_t cacheLine = 64;
    const std::uint8_t* at_;
    const std::uint8_t* end_;
    std::size_t perStep_;
};

constexpr int hashChunk = 16; // columns hashed between two warming steps

// FNV-1a over the five-bit lumas of four rows at once: the hash chain of one
// row is serial, so interleaving independent rows keeps the multiplier busy.
void hashFourRows(const std::uint8_t* row0, const std::uint8_t* row1, const std::uint8_t* row2,
                  const std::uint8_t* row3, int usable, Warmer& warmer, std::uint64_t* out) {
    std::uint64_t h0 = (fnvOffsetBasis ^ row0[0]) * fnvPrime;
    std::uint64_t h1 = (fnvOffsetBasis ^ row1[0]) * fnvPrime;
    std::uint64_t h2 = (fnvOffsetBasis ^ row2[0]) * fnvPrime;
    std::uint64_t h3 = (fnvOffsetBasis ^ row3[0]) * fnvPrime;
    for (int from = 1; from < usable; from += hashChunk) {
        warmer.step();
        const int to = std::min(from + hashChunk, usable);
        for (int x = from; x < to; ++x) {
            h0 = (h0 ^ row0[x]) * fnvPrime;
            h1 = (h1 ^ row1[x]) * fnvPrime;
            h2 = (h2 ^ row2[x]) * fnvPrime;
            h3 = (h3 ^ row3[x]) * fnvPrime;
        }
    }
    out[0] = h0;
    out[1] = h1;
    out[2] = h2;
    out[3] = h3;
}

std::uint64_t hashRow(const std::uint8_t* lumas, int usable) {
    std::uint64_t hash = (fnvOffsetBasis ^ lumas[0]) * fnvPrime;
    for (int x = 1; x < usable; ++x)
        hash = (hash ^ lumas[x]) * fnvPrime;
    return hash;
}

// Mean 8-bit luma per bin of one row; `start` holds the first column of each bin.
void binMeans(const std::uint8_t* lumas, const int* start, std::uint8_t* out) {
    for (int bin = 0; bin < profileBins; ++bin) {
        const int count = start[bin + 1] - start[bin];
        if (count <= 0)
            continue;
        const std::uint8_t* run = lumas + start[bin];
        std::uint32_t sum = 0;
        // 257 lumas of at most 255 fit 16 bits; narrow sums vectorise better.
        for (int from = 0; from < count; from += 257) {
            const int to = std::min(count, from + 257);
            std::uint16_t part = 0;
            for (int x = from; x < to; ++x)
                part = std::uint16_t(part + run[x]);
            sum += part;
        }
        out[bin] = static_cast<std::uint8_t>(sum / std::uint32_t(count));
    }
}

// One pass over the pixels that fills the prints, the profiles or both
// (a null output is skipped); both outputs start zeroed.
void scanRows(const std::uint8_t* rgba, int width, int height, std::size_t bytesPerRow, int ignoringRight,
              std::uint64_t* prints, std::uint8_t* profiles) {
    if (height <= 0)
        return;
    const int usable = usableWidth(width, ignoringRight);
    const bool hashing = prints != nullptr && usable >= 2; // narrower rows print 0
    if (!hashing && profiles == nullptr)
        return;
    // Profiles read at least the first pixel; prints read only usable ones.
    const int columns = profiles != nullptr ? std::max(usable, 1) : usable;
    // Pixel x lies in bin x * 64 / columns, so each bin is a run of columns.
    int start[profileBins + 1];
    for (int bin = 0; bin <= profileBins; ++bin)
        start[bin] = int((std::int64_t(bin) * columns + profileBins - 1) / profileBins);

    constexpr int block = 4;
    const std::size_t stride = std::size_t(columns);
    std::vector<std::uint8_t> fives(hashing ? stride * block : 0);
    std::vector<std::uint8_t> eights(profiles != nullptr ? stride : 0);
    bool varied[block] = {};
    for (int y = 0; y < height; y += block) {
        const int count = std::min(block, height - y);
        for (int r = 0; r < count; ++r) {
            const std::uint8_t* row = rgba + bytesPerRow * std::size_t(y + r);
            std::uint8_t* five = fives.data() + stride * std::size_t(r);
            if (hashing && profiles != nullptr)
                lumaRowBoth(row, columns, five, eights.data());
            else if (hashing)
                lumaRow(row, columns, 11, five);
            else
                lumaRow(row, columns, 8, eights.data());
            if (hashing)
                varied[r] = varies(five, usable);
            if (profiles != nullptr)
                binMeans(eights.data(), start, profiles + std::size_t(y + r) * profileBins);
        }
        if (!hashing)
            continue;
        std::uint64_t hashes[block];
        if (count == block) {
            const int ahead = std::min(block, height - y - block);
            const std::size_t aheadBytes = ahead > 0 ? bytesPerRow * std::size_t(ahead) : 0;
            Warmer warmer(rgba + bytesPerRow * std::size_t(y + block), aheadBytes, usable / hashChunk + 1);
            hashFourRows(fives.data(), fives.data() + stride, fives.data() + 2 * stride, fives.data() + 3 * stride,
                         usable, warmer, hashes);
        } else {
            for (int r = 0; r < count; ++r)
                hashes[r] = hashRow(fives.data() + stride * std::size_t(r), usable);
        }
        for (int r = 0; r < count; ++r)
            prints[y + r] = finishedPrint(hashes[r], varied[r]);
    }
}

struct Band {
    int top = 0;
    int bottom = 0;
    int fixedTop = 0;
    int fixedBottom = 0;
    int height = 0; // rows of the scrolling band
};

Band detectBand(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b, int cap) {
    const int n = static_cast<int>(a.size());
    Band band;
    while (band.top < cap && a[band.top] == b[band.top])
        ++band.top;
    while (band.bottom < cap && a[n - 1 - band.bottom] == b[n - 1 - band.bottom])
        ++band.bottom;
    band.fixedTop = band.top;
    while (band.fixedTop > 0 && a[band.fixedTop - 1] == 0)
        --band.fixedTop;
    band.fixedBottom = band.bottom;
    while (band.fixedBottom > 0 && a[n - band.fixedBottom] == 0)
        --band.fixedBottom;
    band.height = n - band.top - band.bottom;
    return band;
}

Match matchOf(int shift, const Band& band) {
    return Match(shift, band.top, band.bottom, band.fixedTop, band.fixedBottom);
}

// Rows paired for a shift: A's band row k + s with B's band row k for s > 0,
// A's band row k with B's band row k + |s| for s < 0.
struct Pairing {
    int aStart;
    int bStart;
    int count;
};

Pairing pairing(const Band& band, int shift) {
    const int magnitude = std::abs(shift);
    if (shift > 0)
        return {band.top + magnitude, band.top, band.height - magnitude};
    return {band.top, band.top + magnitude, band.height - magnitude};
}

// Shifts in the order 1, -1, 2, -2, ..., ±maxShift.
template <class Visit>
void forEachShift(int maxShift, Visit&& visit) {
    for (int magnitude = 1; magnitude <= maxShift; ++magnitude) {
        visit(magnitude);
        visit(-magnitude);
    }
}

inline unsigned rowCostSum(const std::uint8_t* a, const std::uint8_t* b) {
    unsigned sum = 0;
    for (int k = 0; k < profileBins; ++k)
        sum += static_cast<unsigned>(std::abs(int(a[k]) - int(b[k])));
    return sum;
}

struct ProfilePair {
    std::span<const std::uint64_t> printsA, printsB;
    std::span<const std::uint8_t> profilesA, profilesB;

    bool informative(int rowA, int rowB) const { return printsA[rowA] != 0 || printsB[rowB] != 0; }
    unsigned cost(int rowA, int rowB) const {
        return rowCostSum(profilesA.data() + std::size_t(rowA) * profileBins,
                          profilesB.data() + std::size_t(rowB) * profileBins);
    }

    // Mean row cost over every `step`-th pair of informative rows, with the count of pairs.
    std::pair<double, int> meanCost(Pairing rows, int step) const {
        std::uint64_t total = 0;
        int pairs = 0;
        for (int k = 0; k < rows.count; k += step) {
            if (!informative(rows.aStart + k, rows.bStart + k))
                continue;
            total += cost(rows.aStart + k, rows.bStart + k);
            ++pairs;
        }
        if (pairs == 0)
            return {std::numeric_limits<double>::infinity(), 0};
        return {double(total) / profileBins / pairs, pairs};
    }
};

} // namespace

std::vector<std::uint64_t> rowPrints(std::span<const std::uint8_t> rgba, int width, int height,
                                     std::size_t bytesPerRow, int ignoringRight) {
    std::vector<std::uint64_t> prints(std::size_t(std::max(height, 0)), 0);
    if (height > 0)
        assert(rgba.size() >= bytesPerRow * std::size_t(height - 1) + std::size_t(width) * 4);
    scanRows(rgba.data(), width, height, bytesPerRow, ignoringRight, prints.data(), nullptr);
    return prints;
}

std::vector<std::uint8_t> rowProfiles(std::span<const std::uint8_t> rgba, int width, int height,
                                      std::size_t bytesPerRow, int ignoringRight) {
    std::vector<std::uint8_t> profiles(std::size_t(std::max(height, 0)) * profileBins, 0);
    if (height > 0)
        assert(rgba.size() >= bytesPerRow * std::size_t(height - 1) + std::size_t(width) * 4);
    scanRows(rgba.data(), width, height, bytesPerRow, ignoringRight, nullptr, profiles.data());
    return profiles;
}

RowSignatures rowPrintsAndProfiles(std::span<const std::uint8_t> rgba, int width, int height,
                                   std::size_t bytesPerRow, int ignoringRight) {
    RowSignatures result;
    result.prints.assign(std::size_t(std::max(height, 0)), 0);
    result.profiles.assign(std::size_t(std::max(height, 0)) * profileBins, 0);
    if (height > 0)
        assert(rgba.size() >= bytesPerRow * std::size_t(height - 1) + std::size_t(width) * 4);
    scanRows(rgba.data(), width, height, bytesPerRow, ignoringRight, result.prints.data(), result.profiles.data());
    return result;
}

bool looksStill(std::span<const std::uint64_t> printsA, std::span<const std::uint64_t> printsB,
                std::span<const std::uint8_t> profilesA, std::span<const std::uint8_t> profilesB,
                double tolerance) {
    const std::size_t n = printsA.size();
    if (printsB.size() != n || n == 0)
        return false;
    if (profilesA.size() != n * profileBins || profilesB.size() != n * profileBins)
        return false;
    const ProfilePair pair{printsA, printsB, profilesA, profilesB};
    std::uint64_t sum = 0;
    std::uint64_t rows = 0;
    for (std::size_t r = 0; r < n; ++r) {
        if (!pair.informative(int(r), int(r)))
            continue;
        sum += pair.cost(int(r), int(r));
        ++rows;
    }
    if (rows == 0)
        return false;
    return tolerance >= double(sum) / double(rows * profileBins);
}

std::optional<Match> match(std::span<const std::uint64_t> printsA, std::span<const std::uint64_t> printsB,
                           int minOverlap, double threshold) {
    const int n = static_cast<int>(printsA.size());
    if (int(printsB.size()) != n || n < minOverlap + 4)
        return std::nullopt;
    const int cap = n * 35 < 100 ? 0 : n * 35 / 100;
    const Band band = detectBand(printsA, printsB, cap);
    const int m = band.height;
    if (minOverlap >= m)
        return std::nullopt;
    const auto bandA = printsA.subspan(band.top, m);
    const auto bandB = printsB.subspan(band.top, m);
    if (std::equal(bandA.begin(), bandA.end(), bandB.begin()))
        return std::nullopt;

    const int maxShift = m - minOverlap;
    // Sorted (print, position) pairs of A's band stand in for a hash map.
    std::vector<std::pair<std::uint64_t, int>> positions;
    positions.reserve(std::size_t(m));
    for (int j = 0; j < m; ++j)
        if (bandA[j] != 0)
            positions.emplace_back(bandA[j], j);
    std::sort(positions.begin(), positions.end());

    std::vector<int> votes(std::size_t(2 * maxShift + 1), 0);
    for (int i = 0; i < m; ++i) {
        if (bandB[i] == 0)
            continue;
        auto it = std::lower_bound(positions.begin(), positions.end(), std::pair{bandB[i], 0});
        for (; it != positions.end() && it->first == bandB[i]; ++it) {
            const int d = it->second - i;
            if (d != 0 && std::abs(d) <= maxShift)
                ++votes[std::size_t(d + maxShift)];
        }
    }

    std::vector<std::pair<int, double>> candidates;
    forEachShift(maxShift, [&](int shift) {
        const int count = votes[std::size_t(shift + maxShift)];
        if (count == 0)
            return;
        const Pairing rows = pairing(band, shift);
        int informative = 0;
        for (int k = 0; k < rows.count; ++k)
            if (printsA[rows.aStart + k] != 0 || printsB[rows.bStart + k] != 0)
                ++informative;
        if (informative < 6)
            return;
        candidates.emplace_back(shift, double(count) / informative);
    });
    if (candidates.empty())
        return std::nullopt;
    double best = 0;
    for (const auto& candidate : candidates)
        best = std::max(best, candidate.second);
    if (best < threshold)
        return std::nullopt;
    for (const auto& [shift, score] : candidates)
        if (score >= best - 0.02)
            return matchOf(shift, band);
    return std::nullopt;
}

std::optional<Match> looseMatch(std::span<const std::uint64_t> printsA, std::span<const std::uint64_t> printsB,
                                std::span<const std::uint8_t> profilesA, std::span<const std::uint8_t> profilesB,
                                double minOverlapShare, double tolerance) {
    const int n = static_cast<int>(printsA.size());
    if (n < 40 || int(printsB.size()) != n)
        return std::nullopt;
    if (profilesA.size() != std::size_t(n) * profileBins || profilesB.size() != std::size_t(n) * profileBins)
        return std::nullopt;
    const Band band = detectBand(printsA, printsB, n * 35 / 100);
    const int m = band.height;
    int minOverlap = int(std::floor(minOverlapShare * m));
    if (minOverlap < 24) {
        minOverlap = 24;
        if (m <= 24)
            return std::nullopt;
    } else if (m <= minOverlap) {
        return std::nullopt;
    }
    const int maxShift = m - minOverlap;
    const ProfilePair pair{printsA, printsB, profilesA, profilesB};

    struct Candidate {
        int shift;
        double cost;
    };
    std::vector<Candidate> coarse;
    forEachShift(maxShift, [&](int shift) {
        const auto [cost, pairs] = pair.meanCost(pairing(band, shift), 4);
        if (pairs >= 4)
            coarse.push_back({shift, cost});
    });
    std::stable_sort(coarse.begin(), coarse.end(),
                     [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });

    std::vector<Candidate> kept;
    for (std::size_t c = 0; c < std::min<std::size_t>(8, coarse.size()); ++c) {
        const auto [cost, pairs] = pair.meanCost(pairing(band, coarse[c].shift), 1);
        if (pairs >= 16)
            kept.push_back({coarse[c].shift, cost});
    }
    if (kept.empty())
        return std::nullopt;
    const Candidate best = *std::min_element(
        kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
    if (best.cost > tolerance)
        return std::nullopt;

    const double unshifted = pair.meanCost({band.top, band.top, m}, 1).first;
    if (!(unshifted > 3 * best.cost + 1))
        return std::nullopt;

    std::optional<double> rival;
    for (const auto& candidate : kept)
        if (std::abs(candidate.shift - best.shift) >= 2)
            rival = std::min(rival.value_or(candidate.cost), candidate.cost);
    if (rival && *rival < 2 * best.cost + 1)
        return std::nullopt;
    return matchOf(best.shift, band);
}

} // namespace quillmere::ScrollStitch

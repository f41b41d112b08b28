#pragma once

#include "core/capture/ScrollCanvas.h"
#include "core/capture/ScrollStitch.h"
#include "core/capture/ScrollTrail.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace quillmere {

// Takes the frames of one scrolling capture one after another and decides
// for each whether the content moved, stood still or cannot be placed.
// Frames are judged by their row prints and profiles; pixel rows are asked
// for only when kept.
template <class Row>
class ScrollJoiner {
public:
    enum class Outcome { added, same, lost };
    using RowSource = typename ScrollCanvas<Row>::RowSource;

    explicit ScrollJoiner(double minOverlapShare) : minOverlapShare_(minOverlapShare) {}

    Outcome add(std::vector<std::uint64_t> prints, std::vector<std::uint8_t> profiles, const RowSource& row) {
        const int n = static_cast<int>(prints.size());
        if (seen_.empty() || !canvas_) {
            std::vector<Row> rows;
            rows.reserve(std::size_t(n));
            for (int i = 0; i < n; ++i)
                rows.push_back(row(i));
            canvas_.emplace(std::move(rows));
            remember(std::move(prints), std::move(profiles), 0);
            return Outcome::added;
        }
        const Seen& last = seen_.back();
        if (n != int(last.prints.size()))
            return Outcome::same;
        if (prints == last.prints) {
            lost_ = false;
            return Outcome::same;
        }

        if (auto exact = ScrollStitch::match(last.prints, prints, 12, 0.9); exact && overlapsEnough(*exact, n))
            return place(*exact, last.offset, std::move(prints), std::move(profiles), row);

        if (nearlyUnchanged(last, prints, profiles)) {
            lost_ = false;
            return Outcome::same;
        }

        if (auto loose = ScrollStitch::looseMatch(last.prints, prints, last.profiles, profiles, minOverlapShare_, 2.5))
            return place(*loose, last.offset, std::move(prints), std::move(profiles), row);

        auto located = trail_.locate(prints, canvas_->top(), canvas_->bottom());
        if (!located)
            located = relocateLoosely(prints, profiles);
        if (!located) {
            lost_ = true;
            return Outcome::lost;
        }
        return place(located->match, located->origin, std::move(prints), std::move(profiles), row);
    }

    std::vector<Row> assembled() const { return canvas_ ? canvas_->assembled() : std::vector<Row>{}; }
    int height() const { return canvas_ ? canvas_->height() : 0; }

    const std::optional<ScrollCanvas<Row>>& canvas() const { return canvas_; }
    bool lost() const { return lost_; }
    double minOverlapShare() const { return minOverlapShare_; }

private:
    static constexpr int memory = 40;
    static constexpr double profileTolerance = 2.5;

    struct Seen {
        std::vector<std::uint64_t> prints;
        std::vector<std::uint8_t> profiles; // 64 bins per row
        int offset = 0;
    };

    // A match with the last frame that overlaps only a sliver is too easily a
    // coincidence of repeated rows.
    static bool overlapsEnough(const ScrollStitch::Match& match, int n) {
        const int band = n - match.top - match.bottom;
        const int overlap = band - std::abs(match.shift);
        return band < 480 ? overlap > 23 : overlap >= band / 20;
    }

    static bool nearlyUnchanged(const Seen& last, const std::vector<std::uint64_t>& prints,
                                const std::vector<std::uint8_t>& profiles) {
        const std::size_t n = prints.size();
        std::size_t changed = 0;
        for (std::size_t r = 0; r < n; ++r)
            changed += last.prints[r] != prints[r];
        if (changed * 50 < n)
            return true;
        return ScrollStitch::looksStill(last.prints, prints, last.profiles, profiles, profileTolerance);
    }

    Outcome place(const ScrollStitch::Match& match, int origin, std::vector<std::uint64_t> prints,
                  std::vector<std::uint8_t> profiles, const RowSource& row) {
        const int position = origin + match.shift;
        lost_ = false;
        if (position == seen_.back().offset)
            return Outcome::same;
        canvas_->add(match, origin, row);
        remember(std::move(prints), std::move(profiles), position);
        return Outcome::added;
    }

    void remember(std::vector<std::uint64_t> prints, std::vector<std::uint8_t> profiles, int position) {
        trail_.append(prints, position);
        seen_.push_back({std::move(prints), std::move(profiles), position});
        if (seen_.size() > std::size_t(memory))
            seen_.erase(seen_.begin(), seen_.end() - memory);
    }

    // Loose matching against the older frames; every frame that matches must
    // agree on the position within one row.
    std::optional<ScrollTrail::Located> relocateLoosely(const std::vector<std::uint64_t>& prints,
                                                        const std::vector<std::uint8_t>& profiles) const {
        if (profiles.empty() || seen_.size() < 2)
            return std::nullopt;
        const double share = std::max(0.34, minOverlapShare_);
        std::optional<ScrollTrail::Located> answer;
        for (auto frame = seen_.rbegin() + 1; frame != seen_.rend(); ++frame) {
            if (frame->prints.size() != prints.size())
                continue;
            const auto found =
                ScrollStitch::looseMatch(frame->prints, prints, frame->profiles, profiles, share, profileTolerance);
            if (!found)
                continue;
            if (!answer) {
                answer = ScrollTrail::Located{*found, frame->offset};
            } else if (std::abs(frame->offset + found->shift - (answer->origin + answer->match.shift)) > 1) {
                return std::nullopt;
            }
        }
        return answer;
    }

    std::optional<ScrollCanvas<Row>> canvas_;
    std::vector<Seen> seen_; // oldest first; the newest is the frame accepted last
    ScrollTrail trail_{memory};
    bool lost_ = false;
    double minOverlapShare_;
};

} // namespace quillmere

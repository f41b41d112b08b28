#pragma once

#include "core/capture/ScrollStitch.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quillmere {

// The growing tall picture of a scrolling capture: one chosen row per canvas
// position plus the still header and footer bars. Positions count rows from
// the first frame's top row (0); rows above it are negative.
template <class Row>
class ScrollCanvas {
public:
    // Gives row i of the frame being placed; called only for rows kept.
    using RowSource = std::function<Row(int)>;

    explicit ScrollCanvas(std::vector<Row> first)
        : frameHeight_(static_cast<int>(first.size())), high_(frameHeight_), first_(std::move(first)) {}

    // Places a frame whose top lies `match.shift` rows below the frame top
    // `origin` (the frame placed last when absent).
    void add(const ScrollStitch::Match& match, std::optional<int> origin, const RowSource& row) {
        if (first_) {
            // The second frame fixes the bars; at least one band row stays.
            top_ = std::max(match.fixedTop, 0);
            bottom_ = std::max(0, std::min(frameHeight_ - top_ - 1, match.fixedBottom));
            std::vector<Row> firstRows = std::move(*first_);
            first_.reset();
            place(0, [&](int i) { return std::move(firstRows[std::size_t(i)]); });
        }
        const int frameTop = origin.value_or(offset_) + match.shift;
        offset_ = frameTop;
        low_ = std::min(low_, frameTop);
        high_ = std::max(high_, frameTop + frameHeight_);
        place(frameTop, row);

        topBar_.clear();
        topBar_.reserve(std::size_t(top_));
        for (int i = 0; i < top_; ++i)
            topBar_.push_back(row(i));
        bottomBar_.clear();
        bottomBar_.reserve(std::size_t(bottom_));
        for (int i = frameHeight_ - bottom_; i < frameHeight_; ++i)
            bottomBar_.push_back(row(i));
    }

    std::vector<Row> assembled() const {
        std::vector<Row> result;
        visitAssembled([&](const Row& row) { result.push_back(row); });
        return result;
    }

    // The rows of assembled(), in order, without copying them.
    template <class Visit>
    void visitAssembled(Visit&& visit) const {
        if (first_) {
            for (const Row& row : *first_)
                visit(row);
            return;
        }
        for (const Row& row : topBar_)
            visit(row);
        for (int position = low_ + top_; position < high_ - bottom_; ++position) {
            const int index = position - rowsStart_;
            if (index < 0 || index >= int(rows_.size()) || !rows_[std::size_t(index)])
                continue;
            visit(rows_[std::size_t(index)]->row);
        }
        for (const Row& row : bottomBar_)
            visit(row);
    }

    int height() const { return high_ - low_; }
    int frameHeight() const { return frameHeight_; }
    int offset() const { return offset_; }
    int low() const { return low_; }
    int high() const { return high_; }
    int top() const { return top_; }
    int bottom() const { return bottom_; }

private:
    struct Stored {
        Row row;
        int score; // distance from the nearer edge of the band in its frame
    };

    // Keeps, for each position, the row that lay farthest from the band's edges.
    void place(int frameTop, const RowSource& row) {
        const int last = frameHeight_ - bottom_ - 1;
        if (last < top_)
            return;
        reserve(frameTop + top_, frameTop + last);
        for (int i = top_; i <= last; ++i) {
            const int score = std::min(i - top_, last - i);
            auto& slot = rows_[std::size_t(frameTop + i - rowsStart_)];
            if (!slot || slot->score < score)
                slot = Stored{row(i), score};
        }
    }

    void reserve(int firstPosition, int lastPosition) {
        if (rows_.empty())
            rowsStart_ = firstPosition;
        for (; rowsStart_ > firstPosition; --rowsStart_)
            rows_.emplace_front();
        while (rowsStart_ + int(rows_.size()) <= lastPosition)
            rows_.emplace_back();
    }

    int frameHeight_ = 0;
    int offset_ = 0;
    int low_ = 0;
    int high_ = 0;
    int top_ = 0;
    int bottom_ = 0;
    std::optional<std::vector<Row>> first_;
    std::deque<std::optional<Stored>> rows_; // rows_[0] sits at position rowsStart_
    int rowsStart_ = 0;
    std::vector<Row> topBar_;
    std::vector<Row> bottomBar_;
};

} // namespace quillmere

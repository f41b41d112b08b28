#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillmere {

// Queued history clip ids, handed out oldest first or newest first.
class PasteStack {
public:
    enum class Order { inOrder, reversed };

    static std::string_view rawValue(Order order);
    static std::optional<Order> orderFromRawValue(std::string_view raw);

    explicit PasteStack(Order order = Order::inOrder)
        : order_(order)
    {
    }

    // Appends unless the id repeats the last queued one.
    void push(std::int64_t id);
    std::optional<std::int64_t> next();
    std::optional<std::int64_t> upcoming() const;
    void clear() { items_.clear(); }

    const std::vector<std::int64_t>& items() const { return items_; }
    Order order() const { return order_; }
    void setOrder(Order order) { order_ = order; }
    int count() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }

    friend bool operator==(const PasteStack&, const PasteStack&) = default;

private:
    std::vector<std::int64_t> items_;
    Order order_;
};

} // namespace quillmere

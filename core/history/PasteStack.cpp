#include "core/history/PasteStack.h"

namespace quillmere {

std::string_view PasteStack::rawValue(Order order)
{
    return order == Order::inOrder ? "inOrder" : "reversed";
}

std::optional<PasteStack::Order> PasteStack::orderFromRawValue(std::string_view raw)
{
    if (raw == "inOrder")
        return Order::inOrder;
    if (raw == "reversed")
        return Order::reversed;
    return std::nullopt;
}

void PasteStack::push(std::int64_t id)
{
    if (!items_.empty() && items_.back() == id)
        return;
    items_.push_back(id);
}

std::optional<std::int64_t> PasteStack::upcoming() const
{
    if (items_.empty())
        return std::nullopt;
    return order_ == Order::inOrder ? items_.front() : items_.back();
}

std::optional<std::int64_t> PasteStack::next()
{
    const auto id = upcoming();
    if (id) {
        if (order_ == Order::inOrder)
            items_.erase(items_.begin());
        else
            items_.pop_back();
    }
    return id;
}

} // namespace quillmere

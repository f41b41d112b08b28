#include "core/history/PasteStack.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

std::vector<std::int64_t> drain(PasteStack& stack)
{
    std::vector<std::int64_t> out;
    while (auto id = stack.next())
        out.push_back(*id);
    return out;
}

TEST(PasteStack, HandsOutInChosenOrder)
{
    using V = std::vector<std::int64_t>;
    for (const auto& [order, expected] : {std::pair{PasteStack::Order::inOrder, V{1, 2, 3}},
                                          std::pair{PasteStack::Order::reversed, V{3, 2, 1}}}) {
        PasteStack stack(order);
        for (std::int64_t id : {1, 2, 3})
            stack.push(id);
        EXPECT_EQ(stack.upcoming(), expected.front());
        EXPECT_EQ(drain(stack), expected);
        EXPECT_EQ(stack.next(), std::nullopt);
        EXPECT_TRUE(stack.isEmpty());
    }
}

TEST(PasteStack, IgnoresOnlyImmediateRepeats)
{
    PasteStack stack;
    for (std::int64_t id : {4, 4, 4})
        stack.push(id);
    EXPECT_EQ(stack.count(), 1);
    stack.clear();
    for (std::int64_t id : {4, 9, 4})
        stack.push(id);
    EXPECT_EQ(stack.count(), 3);

    PasteStack reversed(PasteStack::Order::reversed);
    reversed.push(5);
    reversed.push(7);
    EXPECT_EQ(reversed.next(), 7);
    reversed.push(7); // the last entry is now 5
    EXPECT_EQ(reversed.items(), (std::vector<std::int64_t>{5, 7}));
}

TEST(PasteStack, OrderChangeAppliesAtNextTake)
{
    PasteStack stack;
    for (std::int64_t id : {1, 2, 3})
        stack.push(id);
    EXPECT_EQ(stack.next(), 1);
    stack.setOrder(PasteStack::Order::reversed);
    EXPECT_EQ(stack.next(), 3);
    stack.clear();
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(stack.upcoming(), std::nullopt);
    EXPECT_EQ(stack.order(), PasteStack::Order::reversed);
}

TEST(PasteStack, OrderRawValues)
{
    EXPECT_EQ(PasteStack::rawValue(PasteStack::Order::reversed), "reversed");
    EXPECT_EQ(PasteStack::orderFromRawValue("inOrder"), PasteStack::Order::inOrder);
    EXPECT_EQ(PasteStack::orderFromRawValue("Reversed"), std::nullopt);
}

} // namespace
} // namespace quillmere

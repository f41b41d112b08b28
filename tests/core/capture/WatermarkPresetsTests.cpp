#include "core/capture/WatermarkPresets.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

Watermark named(const std::string& name)
{
    auto mark = Watermark::signature(name);
    return mark;
}

std::vector<std::string> names(const WatermarkPresets& presets)
{
    std::vector<std::string> out;
    for (const auto& item : presets.items())
        out.push_back(item.name);
    return out;
}

WatermarkPresets fallback()
{
    return WatermarkPresets::factory("Signature", "Internal only", "For internal use only");
}

TEST(WatermarkPresets, NormalisationRepairsTheList)
{
    const WatermarkPresets empty({}, std::nullopt);
    ASSERT_EQ(empty.items().size(), 1u);
    EXPECT_EQ(empty.items()[0].name, "Signature");
    EXPECT_EQ(empty.selectedID(), empty.items()[0].id);

    std::vector<Watermark> seven;
    for (int i = 0; i < 7; ++i)
        seven.push_back(named("P" + std::to_string(i)));
    WatermarkPresets full(seven, seven[6].id);
    EXPECT_EQ(names(full), (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4"}));
    EXPECT_EQ(full.selectedID(), seven[0].id);
    EXPECT_FALSE(full.canAdd());
    EXPECT_FALSE(full.add("New Preset"));
    EXPECT_FALSE(full.duplicate(seven[0].id, "copy"));

    auto twin = named("B");
    twin.id = seven[0].id;
    WatermarkPresets twins({seven[0], twin}, seven[0].id);
    ASSERT_EQ(twins.items().size(), 2u);
    EXPECT_NE(twins.items()[1].id, seven[0].id);
    EXPECT_EQ(twins.selected().name, "P0");
}

TEST(WatermarkPresets, FactoryAndLookup)
{
    const auto list = fallback();
    EXPECT_EQ(names(list), (std::vector<std::string>{"Signature", "Internal only"}));
    EXPECT_EQ(list.selected().id, list.items()[0].id);
    EXPECT_EQ(list.preset(list.items()[1].id)->name, "Internal only");
    EXPECT_FALSE(list.preset(std::nullopt));
    EXPECT_FALSE(list.preset(Uuid::random()));
}

TEST(WatermarkPresets, AddAndDuplicateChooseFreeNames)
{
    WatermarkPresets list({named("New Preset"), named("New Preset 3")}, std::nullopt);
    auto selected = list.selected();
    const auto added = list.add("New Preset");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, "New Preset 2");
    EXPECT_EQ(list.items().back(), *added);
    EXPECT_EQ(list.selectedID(), added->id);
    selected.id = added->id;
    selected.name = added->name;
    EXPECT_EQ(*added, selected); // every other field copied

    WatermarkPresets three({named("A"), named("Signature"), named("C")}, std::nullopt);
    const auto copy = three.duplicate(three.items()[1].id, "copy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(names(three), (std::vector<std::string>{"A", "Signature", "Signature copy", "C"}));
    EXPECT_EQ(three.selectedID(), copy->id);
    EXPECT_EQ(three.duplicate(three.items()[1].id, "copy")->name, "Signature copy 2");
    EXPECT_FALSE(three.duplicate(Uuid::random(), "copy"));
}

TEST(WatermarkPresets, Rename)
{
    WatermarkPresets list({named("A"), named("B")}, std::nullopt);
    const auto id = list.items()[0].id;
    for (const char* blank : {"", "   ", "\n\t "})
        list.rename(id, blank);
    EXPECT_EQ(list.items()[0].name, "A");
    list.rename(id, "  " + std::string(50, 'x') + "\n");
    EXPECT_EQ(list.items()[0].name, std::string(40, 'x'));
    list.rename(id, "B");
    EXPECT_EQ(names(list), (std::vector<std::string>{"B", "B"}));
}

TEST(WatermarkPresets, DeleteMovesTheSelection)
{
    WatermarkPresets list({named("A"), named("B"), named("C")}, std::nullopt);
    list.select(list.items()[1].id);
    list.remove(list.items()[1].id);
    EXPECT_EQ(list.selected().name, "C");
    list.remove(list.items()[1].id); // the selected last one
    EXPECT_EQ(list.selected().name, "A");
    list.remove(list.items()[0].id); // only one left
    EXPECT_EQ(names(list), std::vector<std::string>{"A"});

    WatermarkPresets other({named("A"), named("B")}, std::nullopt);
    other.remove(other.items()[1].id);
    EXPECT_EQ(other.selected().name, "A");
}

TEST(WatermarkPresets, MoveSwapsWithClampedTarget)
{
    WatermarkPresets list({named("A"), named("B"), named("C"), named("D")}, std::nullopt);
    const auto a = list.items()[0].id;
    list.move(a, -1);
    EXPECT_EQ(names(list), (std::vector<std::string>{"A", "B", "C", "D"}));
    list.move(a, 3);
    EXPECT_EQ(names(list), (std::vector<std::string>{"D", "B", "C", "A"}));
    list.move(a, -10);
    EXPECT_EQ(names(list), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(list.selectedID(), a);
}

TEST(WatermarkPresets, UpdateAndSelectIgnoreUnknownIds)
{
    auto list = fallback();
    const auto before = list;
    list.select(Uuid::random());
    list.update(named("Stranger"));
    EXPECT_EQ(list, before);
    auto changed = list.items()[1];
    changed.text = "changed";
    list.update(changed);
    EXPECT_EQ(list.items()[1].text, "changed");
    EXPECT_EQ(list.selectedID(), before.selectedID());
}

TEST(WatermarkPresets, DecodeFallsBackAsAWhole)
{
    const auto stored = fallback();
    EXPECT_EQ(WatermarkPresets::decode(stored.encoded(), fallback), stored);
    const auto object = nlohmann::json::parse(stored.encoded());
    EXPECT_EQ(object.begin().key(), "items");

    struct Case {
        std::optional<std::string> data;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {std::nullopt, {"Signature", "Internal only"}},
        {"not json", {"Signature", "Internal only"}},
        {R"({"items":[{"name":"Mine","size":"big"}]})", {"Signature", "Internal only"}},
        {R"({"items":[],"selectedID":"bad"})", {"Signature", "Internal only"}},
        {R"({"items":{}})", {"Signature", "Internal only"}},
        {"{}", {"Signature"}},
        {R"({"selectedID":null,"items":[{"name":"Mine"}]})", {"Mine"}},
    };
    for (const auto& c : cases) {
        const auto decoded = WatermarkPresets::decode(c.data, [] { return WatermarkPresets::factory("Signature", "Internal only", "x"); });
        EXPECT_EQ(names(decoded), c.names) << c.data.value_or("<none>");
    }
}

} // namespace
} // namespace quillmere

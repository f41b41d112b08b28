#include "EditorTestSupport.h"

#include "app/editor/AnnotationStyleBar.h"
#include "app/editor/AnnotationStyles.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

namespace quillmere {
namespace {

using namespace testing;

std::vector<AnnotationStyle> defaults()
{
    return {{0, StrokeSize::medium, 18}, {4, StrokeSize::small, 14}, {3, StrokeSize::large, 26}, {1, StrokeSize::medium, 32}};
}

class StyleSlotsTest : public EditorTest {
protected:
    TempDir dir;
    UserDefaults store{"styles.test", dir.path()};

    void put(const std::string& json) { store.set(AnnotationStyles::kKey, PropertyValue(PropertyData(json.begin(), json.end()))); }
    std::string stored() const
    {
        const auto data = store.dataForKey(AnnotationStyles::kKey);
        return data ? std::string(data->begin(), data->end()) : std::string();
    }
};

TEST_F(StyleSlotsTest, LoadsOnlyFourSoundStyles)
{
    const std::string one = R"({"paletteIndex":5,"stroke":"large","points":40})";
    const auto four = [&one](const std::string& last) { return "[" + one + "," + one + "," + one + "," + last + "]"; };
    struct Case {
        const char* name;
        std::optional<std::string> json;
        bool taken;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, false},
        {"four sound styles", four(one), true},
        {"points 8 and 96 are inside", four(R"({"paletteIndex":7,"stroke":"small","points":8})"), true},
        {"points 96", four(R"({"paletteIndex":0,"stroke":"small","points":96})"), true},
        {"three styles", "[" + one + "," + one + "," + one + "]", false},
        {"five styles", "[" + one + "," + one + "," + one + "," + one + "," + one + "]", false},
        {"palette index 8", four(R"({"paletteIndex":8,"stroke":"small","points":20})"), false},
        {"palette index -1", four(R"({"paletteIndex":-1,"stroke":"small","points":20})"), false},
        {"points 7", four(R"({"paletteIndex":1,"stroke":"small","points":7})"), false},
        {"points 97", four(R"({"paletteIndex":1,"stroke":"small","points":97})"), false},
        {"unknown stroke word", four(R"({"paletteIndex":1,"stroke":"huge","points":20})"), false},
        {"missing points", four(R"({"paletteIndex":1,"stroke":"small"})"), false},
        {"points as text", four(R"({"paletteIndex":1,"stroke":"small","points":"20"})"), false},
        {"not JSON", std::string("[{"), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.json)
            put(*each.json);
        else
            store.remove(AnnotationStyles::kKey);
        const AnnotationStyles styles(store);
        if (each.taken)
            EXPECT_EQ(styles.styleSlots(), *AnnotationStyles::decode(*each.json));
        else
            EXPECT_EQ(styles.styleSlots(), defaults());
        // An ignored value stays until the next save.
        EXPECT_EQ(stored(), each.json.value_or(""));
    }
}

TEST_F(StyleSlotsTest, SavingReplacesOneSlotAndStoresAllFour)
{
    AnnotationStyles styles(store);
    const AnnotationStyle chosen{6, StrokeSize::large, 50};
    styles.save(chosen, 4);
    styles.save(chosen, -1);
    EXPECT_EQ(stored(), "");
    styles.save(chosen, 2);
    auto expected = defaults();
    expected[2] = chosen;
    EXPECT_EQ(styles.styleSlots(), expected);
    EXPECT_EQ(stored(), R"([{"paletteIndex":0,"stroke":"medium","points":18},{"paletteIndex":4,"stroke":"small","points":14},)"
                        R"({"paletteIndex":6,"stroke":"large","points":50},{"paletteIndex":1,"stroke":"medium","points":32}])");
    EXPECT_EQ(AnnotationStyles(store).styleSlots(), expected);
}

TEST_F(StyleSlotsTest, BarOutlinesEveryMatchingSlotAndAppliesOne)
{
    AnnotationStyles styles(store);
    styles.save({4, StrokeSize::small, 14}, 0);
    const auto model = makeModel();
    AnnotationStyleBar bar(*model, styles);
    model->apply({4, StrokeSize::small, 14});
    EXPECT_TRUE(bar.outlined(0));
    EXPECT_TRUE(bar.outlined(1));
    EXPECT_FALSE(bar.outlined(2));
    bar.slotButtons()[2]->click();
    EXPECT_EQ(model->style(), (AnnotationStyle{3, StrokeSize::large, 26}));
    EXPECT_TRUE(bar.outlined(2));
    EXPECT_FALSE(bar.outlined(0));
    EXPECT_EQ(bar.slotButtons()[3]->toolTip(), "Medium · 32 pt");
    EXPECT_EQ(bar.slotButtons()[3]->accessibleName(), "Style 4");
}

TEST_F(StyleSlotsTest, TextSizeStaysWithinItsRange)
{
    AnnotationStyles styles(store);
    const auto model = makeModel();
    AnnotationStyleBar bar(*model, styles);
    EXPECT_EQ(bar.textSize()->text(), "18 pt");
    bar.textSize()->setValue(200);
    EXPECT_EQ(model->textPoints(), 96);
    bar.textSize()->setValue(1);
    EXPECT_EQ(model->textPoints(), 8);
}

TEST_F(StyleSlotsTest, SavingAColourOutsideThePaletteStoresRed)
{
    AnnotationStyles styles(store);
    const auto model = makeModel();
    AnnotationStyleBar bar(*model, styles);
    model->setColor(DocumentColor{0.1, 0.2, 0.3, 1});
    model->setSize(StrokeSize::large);
    const QList<QAction*> items = bar.saveMenu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1]->text(), "Style 2");
    items[1]->trigger();
    EXPECT_EQ(styles.styleSlots()[1].paletteIndex, 0);
    EXPECT_EQ(styles.styleSlots()[1].stroke, StrokeSize::large);
}

} // namespace
} // namespace quillmere

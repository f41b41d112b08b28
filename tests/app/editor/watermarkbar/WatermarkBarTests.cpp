#include "app/base/L.h"
#include "app/editor/WatermarkBar.h"
#include "app/editor/WatermarkLayoutForm.h"
#include "app/editor/WatermarkSlider.h"
#include "app/editor/WatermarkStyleForm.h"
#include "app/editor/WatermarkTextField.h"
#include "app/editor/WatermarkVariableMenu.h"
#include "app/kit/ContinuousSlider.h"
#include "app/kit/Popover.h"
#include "app/kit/SegmentedControl.h"
#include "tests/app/watermark/WidgetFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>

namespace quillmere {
namespace {

class WatermarkBarTest : public testing::WidgetFixture {
protected:
    void SetUp() override { model->setWatermark(presets().selected()); }

    WatermarkBar bar{*model, prefs};
};

TEST_F(WatermarkBarTest, TypedWordsReachTheEditorAndTheStoredPresetAtOnce)
{
    const Uuid id = model->watermark()->id;
    bar.textField()->clear();
    bar.textField()->setFocus();
    QTest::keyClicks(bar.textField(), "Ada");
    QTest::keyClick(bar.textField(), Qt::Key_Return);
    QTest::keyClicks(bar.textField(), "2026");
    EXPECT_EQ(model->watermark()->text, "Ada\n2026");
    EXPECT_EQ(presets().preset(id)->text, "Ada\n2026");
    EXPECT_EQ(storedPresets().preset(id)->text, "Ada\n2026") << "after reopening the app";
}

TEST_F(WatermarkBarTest, ThePatternSwitchTurnsTheLayoutButton)
{
    EXPECT_EQ(bar.layoutButton()->toolTip(), L("Position and margin"));
    bar.styleSwitch()->segment(static_cast<int>(Watermark::Style::tiled))->click();
    EXPECT_EQ(model->watermark()->style, Watermark::Style::tiled);
    EXPECT_EQ(bar.layoutButton()->property("symbol").toString(), "angle");
    EXPECT_EQ(bar.layoutButton()->toolTip(), L("Angle and spacing"));
    EXPECT_EQ(bar.styleSwitch()->segment(static_cast<int>(Watermark::Style::tiled))->toolTip(),
              L("Across the whole picture"));
}

TEST_F(WatermarkBarTest, PlaceholdersJoinTheLastLine)
{
    const auto insertUser = [&] {
        QMenu& menu = opened(*bar.variableMenu());
        menu.actions().at(2)->trigger(); // "Your name"
    };
    bar.update([](Watermark& w) { w.text = "Made by Ada  "; });
    insertUser();
    EXPECT_EQ(model->watermark()->text, "Made by Ada · {user}");
    bar.update([](Watermark& w) { w.text = "first\nwrite to @"; });
    insertUser();
    EXPECT_EQ(model->watermark()->text, "first\nwrite to @{user}");
    EXPECT_EQ(bar.textField()->toPlainText(), "first\nwrite to @{user}");
}

TEST_F(WatermarkBarTest, SlidersKeepToTheirRanges)
{
    bar.opacity()->slider()->setValue(0);
    EXPECT_DOUBLE_EQ(model->watermark()->opacity, 0.05);
    bar.textSize()->slider()->setValue(0);
    EXPECT_DOUBLE_EQ(model->watermark()->size, 1);
    bar.textSize()->slider()->setValue(bar.textSize()->slider()->maximum());
    EXPECT_DOUBLE_EQ(model->watermark()->size, 8);
    EXPECT_DOUBLE_EQ(storedPresets().preset(model->watermark()->id)->size, 8);
}

TEST_F(WatermarkBarTest, ThePlacementPickerShowsOnlyWithABackground)
{
    EXPECT_TRUE(bar.placement()->isHidden());
    model->setBackdrop(Backdrop{Backdrop::Fill::solid(0x336699), 40, 8, 0, Backdrop::Aspect::free});
    EXPECT_FALSE(bar.placement()->isHidden());
    EXPECT_EQ(bar.placement()->itemText(2), L("On the whole picture"));
    bar.placement()->setCurrentIndex(2);
    emit bar.placement()->activated(2);
    EXPECT_EQ(model->watermark()->placement, Watermark::Placement::canvas);
}

TEST_F(WatermarkBarTest, AWatermarkWithoutAPresetIsEditedAndTheListStaysAsItWas)
{
    const WatermarkPresets before = presets();
    Watermark orphan = presets().selected();
    orphan.id = Uuid::random();
    model->setWatermark(orphan);
    bar.update([](Watermark& w) { w.text = "only here"; });
    EXPECT_EQ(model->watermark()->text, "only here");
    EXPECT_EQ(presets(), before);
    EXPECT_EQ(storedPresets(), before);
}

TEST_F(WatermarkBarTest, EachButtonTogglesItsOwnPopover)
{
    bar.show();
    bar.styleButton()->click();
    ASSERT_TRUE(bar.stylePopover());
    EXPECT_TRUE(qobject_cast<WatermarkStyleForm*>(bar.stylePopover()->content()));
    bar.layoutButton()->click();
    ASSERT_TRUE(bar.layoutPopover());
    EXPECT_TRUE(qobject_cast<WatermarkLayoutForm*>(bar.layoutPopover()->content()));
    bar.styleButton()->click();
    settle();
    EXPECT_FALSE(bar.stylePopover());
    bar.layoutPopover()->close();
    settle();
    EXPECT_FALSE(bar.layoutPopover()) << "closing it elsewhere clears its flag";
}

TEST(WatermarkTextField, EveryLineShowsWhenTheFieldGrowsToHoldIt)
{
    // In a row, as in the bar: the row gives the field its new height later.
    QWidget row;
    row.setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new QHBoxLayout(&row);
    auto* shown = new WatermarkTextField(&row);
    layout->addWidget(shown);
    QFont font = row.font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(11);
    row.setFont(font);
    row.show();
    WatermarkTextField& field = *shown;
    field.showText("@{user}");
    QCoreApplication::processEvents();
    for (const char* text : {"{user} \u00B7 {date} {time}\n\u4EC5\u4F9B\u5185\u90E8\u4F7F\u7528", "one\ntwo\nthree"}) {
        field.showText(text);
        QCoreApplication::processEvents();
        EXPECT_EQ(field.verticalScrollBar()->value(), 0) << text;
    }
    // A line longer than the field reads from its start.
    field.showText("{user} \u00B7 {date} {time}\nNur f\u00FCr den internen Gebrauch, bitte nicht weitergeben");
    QCoreApplication::processEvents();
    EXPECT_EQ(field.horizontalScrollBar()->value(), 0);
}

} // namespace
} // namespace quillmere

#include "app/editor/PositionCell.h"
#include "app/editor/WatermarkLayoutForm.h"
#include "app/editor/WatermarkStyleForm.h"
#include "app/kit/ColourSwatch.h"
#include "app/kit/ContinuousSlider.h"
#include "app/kit/SegmentedControl.h"
#include "app/watermark/WatermarkActions.h"
#include "tests/app/watermark/ModalHelper.h"
#include "tests/app/watermark/WidgetFixture.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace quillmere {
namespace {

// The forms with an `update` that applies each change to the model's
// watermark, else to the selected preset, and counts the calls.
class WatermarkFormsTest : public testing::WidgetFixture {
protected:
    void SetUp() override { model->setWatermark(presets().selected()); }

    WatermarkUpdate counting()
    {
        return [this](const WatermarkChange& change) {
            ++updates;
            Watermark w = model->watermark().value_or(presets().selected());
            change(w);
            model->setWatermark(w);
        };
    }

    void show(const std::function<void(Watermark&)>& change)
    {
        Watermark w = *model->watermark();
        change(w);
        model->setWatermark(w);
    }

    int updates = 0;
};

TEST_F(WatermarkFormsTest, TheStyleFormShowsTheLogoRowsOnlyWithALogo)
{
    WatermarkStyleForm form(*model, counting(), prefs);
    EXPECT_TRUE(form.logoRows()->isHidden());
    show([](Watermark& w) { w.logo = "logo-00000000-0000-0000-0000-000000000001.png"; });
    EXPECT_FALSE(form.logoRows()->isHidden()) << "a name whose picture is missing still counts";

    // The logo sliders span their model ranges and write exact ends.
    form.logoOpacity()->setValue(0);
    EXPECT_DOUBLE_EQ(model->watermark()->logoOpacity, 0.05);
    form.logoSize()->setValue(form.logoSize()->maximum());
    EXPECT_DOUBLE_EQ(model->watermark()->logoSize, 4);
    form.logoSize()->setValue(0);
    EXPECT_DOUBLE_EQ(model->watermark()->logoSize, 0.5);
}

TEST_F(WatermarkFormsTest, TheStyleFormRingsTheSwatchOfTheColourAndWritesEveryClick)
{
    WatermarkStyleForm form(*model, counting(), prefs);
    const auto ringed = [&] {
        std::vector<std::uint32_t> found;
        for (const ColourSwatch* swatch : form.swatches())
            if (swatch->ringed())
                found.push_back(swatch->value());
        return found;
    };
    EXPECT_EQ(ringed(), std::vector<std::uint32_t>{0xFFFFFF});
    show([](Watermark& w) { w.color = 0x123456; });
    EXPECT_TRUE(ringed().empty());
    EXPECT_EQ(form.well()->colour(), 0x123456u);

    form.swatches()[3]->click();
    EXPECT_EQ(model->watermark()->color, 0xFF3B30u);
    EXPECT_EQ(ringed(), std::vector<std::uint32_t>{0xFF3B30});
    form.swatches()[3]->click();
    EXPECT_EQ(updates, 2) << "the colour already set is written again";

    // A cancelled colour panel changes nothing.
    testing::whenModal([](QWidget* modal) { qobject_cast<QColorDialog*>(modal)->reject(); });
    form.well()->click();
    EXPECT_EQ(updates, 2);
    testing::whenModal([](QWidget* modal) {
        auto* panel = qobject_cast<QColorDialog*>(modal);
        EXPECT_FALSE(panel->testOption(QColorDialog::ShowAlphaChannel));
        panel->setCurrentColor(QColor(0x0A, 0x84, 0xFF));
        panel->accept();
    });
    form.well()->click();
    EXPECT_EQ(model->watermark()->color, 0x0A84FFu);
}

TEST_F(WatermarkFormsTest, TheStyleFormWritesOneFieldPerEdit)
{
    WatermarkStyleForm form(*model, counting(), prefs);
    const Watermark before = *model->watermark();
    form.weightMenu()->setCurrentIndex(5);
    emit form.weightMenu()->activated(5);
    form.effect()->segment(static_cast<int>(Watermark::Effect::outline))->click();
    const int mono = form.fontMenu()->findData("mono");
    emit form.fontMenu()->activated(mono);
    Watermark expected = before;
    expected.weight = Watermark::Weight::heavy;
    expected.effect = Watermark::Effect::outline;
    expected.font = "mono";
    EXPECT_EQ(*model->watermark(), expected);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(form.fontMenu()->currentText(), WatermarkActions::fontTitle("mono"));

    // A family not installed here marks nothing, and its name stays.
    show([](Watermark& w) { w.font = "Didot"; });
    EXPECT_EQ(form.fontMenu()->currentIndex(), -1);
    EXPECT_EQ(model->watermark()->font, "Didot");
}

TEST_F(WatermarkFormsTest, WithoutAWatermarkTheFormsShowTheSelectedPreset)
{
    model->setWatermark(std::nullopt);
    WatermarkPresets list = presets();
    list.select(list.items()[1].id); // the tiled one, outlined
    store(list);
    WatermarkStyleForm style(*model, counting(), prefs);
    WatermarkLayoutForm layout(*model, counting(), prefs);
    EXPECT_EQ(style.effect()->selected(), static_cast<int>(Watermark::Effect::outline));
    EXPECT_FALSE(layout.patternControls()->isHidden());
    layout.density()->setValue(layout.density()->maximum());
    EXPECT_EQ(updates, 1);
    EXPECT_DOUBLE_EQ(model->watermark()->density, 1);
    EXPECT_EQ(model->watermark()->id, list.items()[1].id);
}

TEST_F(WatermarkFormsTest, TheLayoutFormShowsTheControlsOfTheStyle)
{
    WatermarkLayoutForm form(*model, counting(), prefs);
    EXPECT_FALSE(form.cornerControls()->isHidden());
    EXPECT_TRUE(form.patternControls()->isHidden());
    EXPECT_EQ(form.positionTitle()->text(), WatermarkActions::title(Watermark::Position::bottomRight));
    std::vector<Watermark::Position> selected;
    for (const PositionCell* cell : form.cells())
        if (cell->isChecked())
            selected.push_back(cell->position());
    EXPECT_EQ(selected, std::vector{Watermark::Position::bottomRight});
    EXPECT_EQ(form.cells()[8]->toolTip(), WatermarkActions::title(Watermark::Position::bottomRight));

    show([](Watermark& w) { w.style = Watermark::Style::tiled; });
    EXPECT_TRUE(form.cornerControls()->isHidden());
    EXPECT_FALSE(form.patternControls()->isHidden());
}

TEST_F(WatermarkFormsTest, ThePlacesAndTheResetTakeTheDragBack)
{
    WatermarkLayoutForm form(*model, counting(), prefs);
    EXPECT_TRUE(form.resetButton()->isHidden());
    model->setWatermarkOffset({0, -0.2});
    EXPECT_FALSE(form.resetButton()->isHidden());

    // The place already chosen: the same place, the offset gone.
    form.cells()[8]->click();
    EXPECT_EQ(model->watermark()->position, Watermark::Position::bottomRight);
    EXPECT_EQ(model->watermarkOffset(), Vector{});
    EXPECT_EQ(updates, 1);
    form.cells()[0]->click();
    EXPECT_EQ(model->watermark()->position, Watermark::Position::topLeft);
    EXPECT_TRUE(form.cells()[0]->isChecked());

    show([](Watermark& w) { w.style = Watermark::Style::tiled; });
    model->setWatermarkOffset({0.3, 0});
    EXPECT_FALSE(form.resetButton()->isHidden()) << "for a pattern too";
    form.resetButton()->click();
    EXPECT_EQ(model->watermarkOffset(), Vector{});
    EXPECT_TRUE(form.resetButton()->isHidden());
    EXPECT_EQ(updates, 2) << "the reset writes no watermark field";
}

TEST_F(WatermarkFormsTest, AnglesShowAndStoreWholeDegrees)
{
    show([](Watermark& w) {
        w.style = Watermark::Style::tiled;
        w.angle = -29.5;
    });
    WatermarkLayoutForm form(*model, counting(), prefs);
    EXPECT_EQ(form.angleText()->text(), QString("-30") + QChar(0x00B0));
    EXPECT_DOUBLE_EQ(model->watermark()->angle, -29.5) << "kept until the slider moves";
    form.angle()->setValue(333); // -30.06°
    EXPECT_DOUBLE_EQ(model->watermark()->angle, -30);
    form.angle()->setValue(0);
    EXPECT_DOUBLE_EQ(model->watermark()->angle, -90);

    show([](Watermark& w) { w.style = Watermark::Style::corner; });
    form.margin()->setValue(0);
    EXPECT_DOUBLE_EQ(model->watermark()->margin, 0);
    form.margin()->setValue(form.margin()->maximum());
    EXPECT_DOUBLE_EQ(model->watermark()->margin, 10);
    EXPECT_DOUBLE_EQ(form.spacing()->upper(), 1);
    EXPECT_DOUBLE_EQ(form.density()->lower(), 0);
}

} // namespace
} // namespace quillmere

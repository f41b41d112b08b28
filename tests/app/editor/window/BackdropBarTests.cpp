#include "EditorTestSupport.h"

#include "app/base/Preferences.h"
#include "app/editor/BackdropBar.h"
#include "app/editor/FillSwatch.h"
#include "app/kit/ColourSwatch.h"
#include "app/kit/ContinuousSlider.h"

#include <QComboBox>
#include <QSignalSpy>

namespace quillmere {
namespace {

using namespace testing;

class BackdropBarTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        saved = Preferences::shared().backdrop();
        Backdrop start = Backdrop::standard;
        start.fill = Backdrop::Fill::gradient(0);
        start.padding = 40;
        start.cornerRadius = 12;
        start.shadow = 0.3;
        start.aspect = Backdrop::Aspect::square;
        Preferences::shared().setBackdrop(start);
        model = makeModel();
        this->start = start;
    }
    void TearDown() override
    {
        bar.reset();
        Preferences::shared().setBackdrop(saved);
        EditorTest::TearDown();
    }

    BackdropBar& make()
    {
        bar = std::make_unique<BackdropBar>(*model, Preferences::shared());
        return *bar;
    }

    FillSwatch* swatch(const Backdrop::Fill& fill) const
    {
        for (const auto& each : bar->swatches())
            if (each.fill == fill)
                return each.button;
        return nullptr;
    }

    std::vector<bool> rings() const
    {
        std::vector<bool> found;
        for (const auto& each : bar->swatches())
            found.push_back(each.button->ringed());
        return found;
    }

    std::shared_ptr<AnnotationModel> model;
    std::unique_ptr<BackdropBar> bar;
    Backdrop saved;
    Backdrop start;
};

TEST_F(BackdropBarTest, WithoutABackgroundItShowsTheSavedOneAndTheFirstChangeCopiesIt)
{
    BackdropBar& made = make();
    EXPECT_EQ(made.padding()->value(), 40);
    EXPECT_EQ(made.shape()->currentText(), "1:1");
    swatch(Backdrop::Fill::gradient(1))->click();
    ASSERT_TRUE(model->backdrop());
    Backdrop expected = Preferences::shared().backdrop();
    EXPECT_EQ(expected.fill, Backdrop::Fill::gradient(1));
    expected.fill = Backdrop::Fill::gradient(1);
    EXPECT_EQ(*model->backdrop(), expected);
    EXPECT_EQ(model->backdrop()->padding, 40);
    EXPECT_EQ(model->backdrop()->aspect, Backdrop::Aspect::square);
}

TEST_F(BackdropBarTest, EachControlChangesOnePartAndTheSavedBackground)
{
    struct Case {
        const char* name;
        std::function<void(BackdropBar&)> act;
        std::function<bool(const Backdrop&)> holds;
    };
    const Case cases[] = {
        {"Lagoon", [this](BackdropBar&) { swatch(Backdrop::Fill::gradient(1))->click(); },
         [](const Backdrop& b) { return b.fill == Backdrop::Fill::gradient(1) && b.padding == 40 && b.shadow == 0.3; }},
        {"no background", [this](BackdropBar&) { swatch(Backdrop::Fill::none())->click(); },
         [](const Backdrop& b) { return b.fill == Backdrop::Fill::none(); }},
        {"desktop picture", [this](BackdropBar&) { swatch(Backdrop::Fill::wallpaper())->click(); },
         [](const Backdrop& b) { return b.fill == Backdrop::Fill::wallpaper(); }},
        {"solid colour", [](BackdropBar& b) { emit b.solidWell()->picked(0x112233); },
         [](const Backdrop& b) { return b.fill == Backdrop::Fill::solid(0x112233); }},
        {"padding to its end", [](BackdropBar& b) { emit b.padding()->moved(200); },
         [](const Backdrop& b) { return b.padding == 200 && b.cornerRadius == 12; }},
        {"corners to its end", [](BackdropBar& b) { emit b.corners()->moved(40); },
         [](const Backdrop& b) { return b.cornerRadius == 40 && b.padding == 40; }},
        {"shadow", [](BackdropBar& b) { emit b.shadow()->moved(0.75); },
         [](const Backdrop& b) { return b.shadow == 0.75; }},
        {"Vertical 9:16", [](BackdropBar& b) {
             const int index = b.shape()->findText("Vertical 9:16");
             b.shape()->setCurrentIndex(index);
             emit b.shape()->activated(index);
         },
         [](const Backdrop& b) { return b.aspect == Backdrop::Aspect::portrait916; }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Preferences::shared().setBackdrop(start);
        model->setBackdrop(start);
        BackdropBar& made = make();
        each.act(made);
        ASSERT_TRUE(model->backdrop());
        EXPECT_TRUE(each.holds(*model->backdrop()));
        EXPECT_EQ(Preferences::shared().backdrop(), *model->backdrop());
    }
}

TEST_F(BackdropBarTest, OnlyTheMatchingSwatchIsRinged)
{
    BackdropBar& made = make();
    swatch(Backdrop::Fill::gradient(1))->click();
    std::vector<bool> expected(made.swatches().size(), false);
    for (std::size_t i = 0; i < made.swatches().size(); ++i)
        expected[i] = made.swatches()[i].fill == Backdrop::Fill::gradient(1);
    EXPECT_EQ(rings(), expected);
    EXPECT_EQ(made.solidWell()->colour(), 0xFFFFFFu);

    emit made.solidWell()->picked(0x336699);
    EXPECT_EQ(rings(), std::vector<bool>(made.swatches().size(), false));
    EXPECT_EQ(made.solidWell()->colour(), 0x336699u);
}

TEST_F(BackdropBarTest, WithoutADesktopPictureTheSwatchSaysAGradientIsUsed)
{
    ASSERT_FALSE(model->wallpaper());
    make();
    EXPECT_EQ(swatch(Backdrop::Fill::wallpaper())->toolTip(), "Desktop picture (not readable, uses a gradient)");
    EXPECT_EQ(swatch(Backdrop::Fill::gradient(1))->toolTip(), "Lagoon");
}

} // namespace
} // namespace quillmere

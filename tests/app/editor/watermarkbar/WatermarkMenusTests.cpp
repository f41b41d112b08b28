#include "app/base/L.h"
#include "app/editor/WatermarkBar.h"
#include "app/editor/WatermarkPresetMenu.h"
#include "app/editor/WatermarkVariableMenu.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/watermark/WatermarkLogoMenu.h"
#include "tests/app/imaging/WatermarkTestSupport.h"
#include "tests/app/watermark/ModalHelper.h"
#include "tests/app/watermark/WidgetFixture.h"

#include <QFileDialog>
#include <QLineEdit>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

class WatermarkMenusTest : public testing::WidgetFixture {
protected:
    void SetUp() override { model->setWatermark(presets().selected()); }

    WatermarkPresetMenu menu{prefs, *model};
    QMenu& items() { return opened(menu); }
};

TEST_F(WatermarkMenusTest, EnablesWhatTheListAllows)
{
    EXPECT_TRUE(item(items(), L("New Preset"))->isEnabled());
    EXPECT_FALSE(item(items(), L("Save background in this preset"))->isEnabled());
    WatermarkPresets list = presets();
    while (list.canAdd())
        list.add("more");
    store(list);
    EXPECT_FALSE(item(items(), L("New Preset"))->isEnabled());
    EXPECT_FALSE(item(items(), L("Duplicate"))->isEnabled());
    EXPECT_TRUE(item(items(), L("Delete"))->isEnabled());

    store(WatermarkPresets({presets().items()[0]}, std::nullopt));
    EXPECT_FALSE(item(items(), L("Delete"))->isEnabled());
    EXPECT_TRUE(item(items(), L("Rename…"))->isEnabled());
}

TEST_F(WatermarkMenusTest, FollowsTheEditorsWatermarkRatherThanTheSelection)
{
    const Watermark second = presets().items()[1];
    model->setWatermark(second);
    EXPECT_EQ(menu.text().toStdString(), second.name);
    QMenu& shown = items();
    EXPECT_FALSE(item(shown, QString::fromStdString(second.name))->icon().isNull());
    EXPECT_TRUE(item(shown, QString::fromStdString(presets().items()[0].name))->icon().isNull());
    EXPECT_NE(presets().selectedID(), second.id);

    // Choosing the preset on screen still stores it and takes the drag back.
    model->setWatermarkOffset({0.2, 0.1});
    item(items(), QString::fromStdString(second.name))->trigger();
    EXPECT_EQ(presets().selectedID(), second.id);
    EXPECT_EQ(storedPresets().selectedID(), second.id);
    EXPECT_EQ(model->watermarkOffset(), Vector{});
}

TEST_F(WatermarkMenusTest, PresetsKeepTheirBackgroundAndBringItBack)
{
    const Backdrop portrait{Backdrop::Fill::gradient(2), 48, 12, 0.5, Backdrop::Aspect::portrait45};
    const Backdrop editors{Backdrop::Fill::solid(0x202020), 20, 0, 0, Backdrop::Aspect::free};
    model->setBackdrop(portrait);
    item(items(), L("Save background in this preset"))->trigger();
    const Watermark first = presets().items()[0];
    EXPECT_EQ(first.backdrop, portrait);
    EXPECT_EQ(storedPresets().preset(first.id)->backdrop, portrait);
    const QString titled = QString::fromStdString(first.name) + QString::fromUtf8(" \u00B7 ") + L("4:5");
    EXPECT_TRUE(item(items(), titled));

    // Choosing it brings its background; one without keeps the editor's.
    model->setBackdrop(editors);
    item(items(), QString::fromStdString(presets().items()[1].name))->trigger();
    EXPECT_EQ(model->backdrop(), editors);
    item(items(), titled)->trigger();
    EXPECT_EQ(model->backdrop(), portrait);

    item(items(), L("Remove saved background"))->trigger();
    EXPECT_FALSE(presets().items()[0].backdrop);
    EXPECT_FALSE(model->watermark()->backdrop);
    const auto titles = testing::WidgetFixture::titles(items());
    EXPECT_EQ(std::count(titles.begin(), titles.end(), L("Remove saved background")), 0);
}

TEST_F(WatermarkMenusTest, NamesNewPresetsAndCopiesUniquely)
{
    WatermarkPresets list = presets();
    list.rename(list.items()[1].id, "New Preset");
    store(list);
    item(items(), L("New Preset"))->trigger();
    item(items(), L("New Preset"))->trigger();
    EXPECT_EQ(names(presets()), (std::vector<std::string>{"Signature", "New Preset", "New Preset 2", "New Preset 3"}));
    EXPECT_EQ(model->watermark()->name, "New Preset 3");

    // Copies go right after what they copy.
    store(prefs.factoryWatermarks());
    item(items(), QString("Signature"))->trigger();
    item(items(), L("Duplicate"))->trigger();
    EXPECT_EQ(model->watermark()->name, "Signature copy");
    item(items(), QString("Signature"))->trigger();
    item(items(), L("Duplicate"))->trigger();
    EXPECT_EQ(names(storedPresets()),
              (std::vector<std::string>{"Signature", "Signature copy 2", "Signature copy", "Internal only"}));
    EXPECT_EQ(storedPresets().selected().name, "Signature copy 2");
}

TEST_F(WatermarkMenusTest, DeletingTheLastSelectedPresetShowsTheNewLast)
{
    WatermarkPresets list = presets();
    list.add("Third");
    store(list);
    model->setWatermark(presets().selected());
    item(items(), L("Delete"))->trigger();
    EXPECT_EQ(names(storedPresets()), (std::vector<std::string>{"Signature", "Internal only"}));
    EXPECT_EQ(presets().selected().name, "Internal only");
    EXPECT_EQ(model->watermark()->name, "Internal only");
    EXPECT_EQ(menu.text(), "Internal only");
}

TEST_F(WatermarkMenusTest, RenamesTheShownPreset)
{
    testing::whenModal([](QWidget* modal) {
        auto* field = modal->findChild<QLineEdit*>();
        field->setText("Renamed");
        static_cast<QDialog*>(modal)->accept();
    });
    item(items(), L("Rename…"))->trigger();
    EXPECT_EQ(model->watermark()->name, "Renamed");
    EXPECT_EQ(menu.text(), "Renamed");
}

TEST_F(WatermarkMenusTest, ExamplesComeFromTheScreenshotBeingEdited)
{
    std::vector<WatermarkVariable> inserted;
    WatermarkVariableMenu variables(*model, [&](WatermarkVariable v) { inserted.push_back(v); });
    const auto titles = testing::WidgetFixture::titles(opened(variables));
    const QString dash = QString::fromUtf8("  \u2014  ");
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_EQ(titles[0], L("Date") + dash + "2023-11-14");
    EXPECT_EQ(titles[3], L("App it was taken in") + dash + "Safari");
    EXPECT_EQ(titles[4], L("Screenshot size") + dash + QString::fromUtf8("800 × 600"));
    opened(variables).actions()[1]->trigger();
    EXPECT_EQ(inserted, std::vector{WatermarkVariable::time});
    EXPECT_EQ(variables.accessibleName(), L("Insert a value"));

    // A reopened file may crop to under a pixel.
    auto unknownModel = editorModel(WatermarkContext{1.7e9, "UTC", std::nullopt, std::nullopt, std::nullopt});
    AnnotationModel& unknown = *unknownModel;
    AnnotationProjectState thin;
    thin.edit.crop = makeRect(0, 0, 0.5, 300);
    unknown.restore(thin);
    WatermarkVariableMenu blank(unknown, [](WatermarkVariable) {});
    EXPECT_EQ(blank.example(WatermarkVariable::app), L("left out when not known"));
    EXPECT_EQ(blank.example(WatermarkVariable::size), L("left out when not known"));
}

TEST_F(WatermarkMenusTest, AChosenLogoThatIsRemovedLeavesNoFile)
{
    const fs::path folder = testing::freshLogoFolder();
    fs::create_directories(folder);
    const fs::path picture = folder / "mine.png";
    testing::filled(40, 40, Qt::red).save(QString::fromStdString(picture.string()));
    WatermarkBar bar(*model, prefs);
    WatermarkLogoMenu& logos = *bar.logoMenu();
    EXPECT_FALSE(logos.property("showsLogo").toBool());

    testing::whenModal([&](QWidget* modal) {
        modal->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(picture.string()));
        static_cast<QDialog*>(modal)->accept();
    });
    item(opened(logos), L("Choose Logo…"))->trigger();
    const auto name = model->watermark()->logo;
    ASSERT_TRUE(name);
    EXPECT_EQ(storedPresets().preset(model->watermark()->id)->logo, name);
    EXPECT_TRUE(fs::exists(folder / *name)) << "kept by the preset";
    EXPECT_TRUE(logos.property("showsLogo").toBool());

    item(opened(logos), L("Remove Logo"))->trigger();
    EXPECT_FALSE(model->watermark()->logo);
    EXPECT_FALSE(fs::exists(folder / *name));
    EXPECT_TRUE(item(opened(logos), L("Choose Logo…")));
}

} // namespace
} // namespace quillmere

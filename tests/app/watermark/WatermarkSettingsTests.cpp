#include "app/base/L.h"
#include "app/watermark/WatermarkPreview.h"
#include "app/watermark/WatermarkSettings.h"
#include "core/capture/WatermarkText.h"
#include "platform/foundation/Paths.h"
#include "tests/app/watermark/WidgetFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace quillmere {
namespace {

class WatermarkSettingsTest : public testing::WidgetFixture {
protected:
    WatermarkSettings pane{prefs};

    QWidget& row(std::size_t index) const { return *pane.presetRows().at(index); }
    static QToolButton* button(QWidget& row, const char* name) { return row.findChild<QToolButton*>(name); }
    static bool hasCaption(QWidget& row) { return row.findChild<QLabel*>("caption") != nullptr; }
    void setPresets(int count)
    {
        WatermarkPresets list = prefs.factoryWatermarks();
        while (static_cast<int>(list.items().size()) < count)
            list.add("Extra");
        store(WatermarkPresets({list.items().begin(), list.items().begin() + count}, std::nullopt));
    }
};

TEST_F(WatermarkSettingsTest, TheSwitchEnablesThePickerAndMarksTheAutomaticPreset)
{
    EXPECT_FALSE(pane.presetPicker()->isEnabled());
    EXPECT_FALSE(hasCaption(row(0)) || hasCaption(row(1)));
    // No automatic preset stored: the selected one shows and is previewed.
    EXPECT_EQ(pane.presetPicker()->currentText().toStdString(), presets().selected().name);

    pane.alwaysSwitch()->click();
    settle();
    EXPECT_TRUE(stored()->preferences.watermarkAlways());
    EXPECT_TRUE(pane.presetPicker()->isEnabled());
    EXPECT_TRUE(hasCaption(row(0)));
    EXPECT_FALSE(hasCaption(row(1)));

    pane.presetPicker()->setCurrentIndex(1);
    emit pane.presetPicker()->activated(1);
    settle();
    EXPECT_EQ(stored()->preferences.watermarkAutoID(), presets().items()[1].id);
    EXPECT_FALSE(hasCaption(row(0)));
    EXPECT_TRUE(hasCaption(row(1)));
    EXPECT_EQ(pane.preview()->picture().size(), QSize(960, 540));

    pane.pinsSwitch()->click();
    EXPECT_TRUE(stored()->preferences.watermarkOnPins());
}

TEST_F(WatermarkSettingsTest, CountsPresetsAndDisablesWhatTheListForbids)
{
    setPresets(3);
    EXPECT_EQ(pane.counter()->text(), L("%d of %d", 3, 5));
    EXPECT_EQ(pane.counter()->text(), "3 of 5");
    EXPECT_FALSE(button(row(0), "moveUp")->isEnabled());
    EXPECT_TRUE(button(row(0), "moveDown")->isEnabled());
    EXPECT_FALSE(button(row(2), "moveDown")->isEnabled());
    EXPECT_TRUE(pane.newPresetButton()->isEnabled());

    setPresets(5);
    EXPECT_EQ(pane.counter()->text(), "5 of 5");
    EXPECT_FALSE(pane.newPresetButton()->isEnabled());
    for (QWidget* each : pane.presetRows())
        EXPECT_FALSE(button(*each, "duplicate")->isEnabled());

    setPresets(1);
    for (const char* name : {"moveUp", "moveDown", "delete"})
        EXPECT_FALSE(button(row(0), name)->isEnabled()) << name;
    EXPECT_TRUE(button(row(0), "rename")->isEnabled());
}

TEST_F(WatermarkSettingsTest, ReordersDuplicatesAndAddsPresets)
{
    setPresets(3);
    const auto before = names(presets());
    button(row(1), "duplicate")->click();
    settle();
    auto after = names(storedPresets());
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[2], before[1] + " copy");
    EXPECT_EQ(storedPresets().selected().name, before[1] + " copy");

    button(row(2), "moveUp")->click();
    settle();
    EXPECT_EQ(names(storedPresets())[1], before[1] + " copy");

    pane.newPresetButton()->click();
    settle();
    EXPECT_EQ(names(storedPresets()).back(), "New Preset");
    EXPECT_EQ(pane.presetRows().size(), 5u);
    EXPECT_EQ(pane.counter()->text(), "5 of 5");
}

TEST_F(WatermarkSettingsTest, DeletingTheAutomaticPresetForgetsIt)
{
    setPresets(3);
    const Uuid automatic = presets().items()[1].id;
    prefs.setWatermarkAutoID(automatic);
    settle();
    button(row(2), "delete")->click();
    settle();
    EXPECT_EQ(stored()->preferences.watermarkAutoID(), automatic) << "another preset leaves it";

    button(row(1), "delete")->click();
    settle();
    EXPECT_FALSE(stored()->defaults.stringForKey("watermark.autoPreset"));
    EXPECT_EQ(names(storedPresets()).size(), 1u);
}

TEST_F(WatermarkSettingsTest, TheNameFieldFallsBackToTheAccountsName)
{
    const QString fullName = QString::fromStdString(paths::userFullName());
    EXPECT_EQ(pane.nameField()->placeholderText(), fullName);
    Watermark named = presets().selected();
    named.text = "{user}";

    pane.nameField()->setFocus();
    QTest::keyClicks(pane.nameField(), "Grace");
    settle();
    EXPECT_EQ(stored()->preferences.watermarkName(), "Grace");
    EXPECT_EQ(WatermarkText::resolvedText(named, pane.preview()->context()), "Grace");

    pane.nameField()->clear();
    emit pane.nameField()->textEdited(QString());
    settle();
    EXPECT_EQ(stored()->preferences.watermarkName(), "");
    EXPECT_EQ(WatermarkText::resolvedText(named, pane.preview()->context()), fullName.toStdString());
}

TEST_F(WatermarkSettingsTest, RowsShowTheStyleOfTheirPreset)
{
    EXPECT_EQ(row(0).findChild<QLabel*>("style")->property("symbol").toString(), "text.below.photo");
    EXPECT_EQ(row(1).findChild<QLabel*>("style")->property("symbol").toString(), "square.grid.3x3.fill");
    EXPECT_EQ(row(1).findChild<QLabel*>("name")->text().toStdString(), presets().items()[1].name);
    EXPECT_EQ(button(row(0), "rename")->toolTip(), L("Rename…"));
    EXPECT_EQ(button(row(0), "duplicate")->accessibleName(), L("Duplicate"));
}

class WatermarkPreviewTest : public ::testing::Test {};

TEST_F(WatermarkPreviewTest, DrawsOnASampleWindowOfTheAppearance)
{
    const QImage light = *WatermarkPreview::sample(false);
    const QImage dark = *WatermarkPreview::sample(true);
    EXPECT_EQ(light.size(), QSize(960, 540));
    EXPECT_EQ(QColor(light.pixel(900, 520)), QColor(0xFFFFFF));
    EXPECT_EQ(QColor(dark.pixel(900, 520)), QColor(0x1E1E20));
    EXPECT_EQ(WatermarkPreview::sample(false)->cacheKey(), light.cacheKey()) << "drawn once";
    // The second sidebar entry alone is blue, and wider.
    EXPECT_GT(qBlue(light.pixel(28 + 150, 136 + 9)), 200);
    EXPECT_LT(qRed(light.pixel(28 + 150, 136 + 9)), 100);
    EXPECT_EQ(QColor(light.pixel(28 + 150, 90 + 9)), QColor(0xF6F6F8));

    Watermark empty;
    empty.text.clear();
    WatermarkPreview preview(empty, "Ada");
    EXPECT_EQ(preview.picture().cacheKey(), light.cacheKey()) << "nothing to draw: the bare sample";
    EXPECT_EQ(preview.sizeHint().height(), 150);
    EXPECT_NEAR(preview.sizeHint().width(), 267, 1);

    QPalette night = preview.palette();
    night.setColor(QPalette::Window, QColor(0x1E1E20));
    preview.setPalette(night);
    EXPECT_TRUE(preview.dark());
    EXPECT_EQ(preview.picture().cacheKey(), dark.cacheKey());

    Watermark sized;
    sized.text = "{app} \u00B7 {size}";
    preview.setWatermark(sized);
    EXPECT_EQ(WatermarkText::resolvedText(sized, preview.context()), "Safari \u00B7 960 \u00D7 540");
    EXPECT_NE(preview.picture().cacheKey(), dark.cacheKey());
}

TEST_F(WatermarkPreviewTest, AMomentGivenFixesTheDateAndTimeItDraws)
{
    Watermark dated;
    dated.text = "{date} {time}";
    WatermarkPreview preview(dated, "Ada");
    preview.setMoment(1'796'864'700, "Asia/Shanghai");
    const WatermarkContext context = preview.context();
    EXPECT_EQ(context.date, 1'796'864'700);
    EXPECT_EQ(context.timeZone, "Asia/Shanghai");
    EXPECT_EQ(context.userName, std::optional<std::string>("Ada"));
    EXPECT_EQ(WatermarkText::resolvedText(dated, context), "2026-12-10 09:05");
    // The same pixels for every preview given that moment, whenever it draws.
    WatermarkPreview later(dated, "Ada");
    later.setMoment(1'796'864'700, "Asia/Shanghai");
    EXPECT_EQ(later.picture(), preview.picture());
}

} // namespace
} // namespace quillmere

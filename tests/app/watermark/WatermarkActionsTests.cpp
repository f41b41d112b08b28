#include "app/base/L.h"
#include "app/editor/AnnotationModel.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "app/watermark/WatermarkActions.h"
#include "tests/app/base/ShellFixture.h"
#include "tests/app/imaging/WatermarkTestSupport.h"
#include "tests/app/watermark/ModalHelper.h"
#include "tests/app/watermark/WidgetFixture.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing::filled;

class WatermarkActionsTest : public ::testing::Test {
protected:
    void SetUp() override { folder = testing::freshLogoFolder(); }

    WatermarkPresets presets() const { return prefs.watermarkPresets(); }
    void store(const WatermarkPresets& list) { prefs.setWatermarkPresets(list); }
    std::string logo() { return *WatermarkLogos::store(filled(8, 8, Qt::red)); }
    bool kept(const std::string& name) const { return fs::exists(folder / name); }

    // Renames through the prompt, typing `text` or cancelling with none.
    std::optional<Watermark> renameTyping(const Uuid& id, std::optional<QString> text)
    {
        const std::string before = presets().preset(id) ? presets().preset(id)->name : "";
        QString shown;
        testing::whenModal([&](QWidget* modal) {
            auto* prompt = qobject_cast<QInputDialog*>(modal);
            ASSERT_TRUE(prompt);
            shown = prompt->textValue();
            if (text) {
                prompt->setTextValue(*text);
                prompt->accept();
            } else {
                prompt->reject();
            }
        });
        auto result = WatermarkActions::rename(id, prefs);
        EXPECT_EQ(shown.toStdString(), before) << "the prompt starts with the current name";
        return result;
    }

    testing::ShellFixture shell;
    Preferences& prefs = shell.start();
    fs::path folder;
};

TEST_F(WatermarkActionsTest, RenamesThroughThePromptAndStoresTheName)
{
    const Uuid first = presets().items()[0].id;
    const std::string before = presets().items()[0].name;

    auto renamed = renameTyping(first, QString("  \n "));
    ASSERT_TRUE(renamed) << "a blank name still answers the preset";
    EXPECT_EQ(renamed->name, before);

    renamed = renameTyping(first, QString(50, 'n'));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name, std::string(40, 'n'));

    EXPECT_FALSE(renameTyping(first, std::nullopt));
    EXPECT_FALSE(WatermarkActions::rename(Uuid::random(), prefs)) << "no prompt for an unknown preset";

    // Stored: a fresh start reads the new name.
    EXPECT_EQ(shell.restart().watermarkPresets().preset(first)->name, std::string(40, 'n'));
}

TEST_F(WatermarkActionsTest, ConvertsColoursToSixHexDigits)
{
    EXPECT_EQ(WatermarkActions::hex(QColor::fromRgbF(1.2f, -0.1f, 0.5f)), 0xFF0080u);
    EXPECT_EQ(WatermarkActions::hex(QColor(255, 255, 255, 0)), 0xFFFFFFu);
    EXPECT_EQ(WatermarkActions::hex(QColor::fromHsv(0, 255, 255)), 0xFF0000u);
    EXPECT_FALSE(WatermarkActions::hex(QColor()));
    EXPECT_EQ(WatermarkActions::color(0x0A84FF), QColor(10, 132, 255));
}

TEST_F(WatermarkActionsTest, ChoosesALogoOrSaysThePictureCouldNotBeRead)
{
    fs::create_directories(folder);
    const fs::path good = folder / "choice.png";
    filled(30, 20, Qt::blue).save(QString::fromStdString(good.string()));
    const fs::path bad = folder / "damaged.png";
    std::ofstream(bad) << "no picture here";

    const auto choose = [](const fs::path& file) {
        testing::whenModal([file](QWidget* modal) {
            auto* panel = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->labelText(QFileDialog::Accept), "Choose");
            EXPECT_EQ(panel->findChild<QLabel*>("message")->text(), "A PNG with a transparent background looks best.");
            if (file.empty()) {
                panel->reject();
                return;
            }
            // Typed, as a user would: the focused name field ignores selectFile().
            panel->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(file.string()));
            static_cast<QDialog*>(panel)->accept();
        });
        return WatermarkActions::chooseLogo();
    };

    const auto name = choose(good);
    ASSERT_TRUE(name);
    EXPECT_EQ(WatermarkLogos::image(*name)->size(), QSize(30, 20));

    EXPECT_FALSE(choose(bad));
    ASSERT_TRUE(Toast::current());
    EXPECT_EQ(Toast::current()->findChild<QLabel*>("message")->text(), "That picture could not be read");
    Toast::current()->orderOut();

    EXPECT_FALSE(choose({}));
}

TEST_F(WatermarkActionsTest, CleansUpLogosNoPresetAndNoOpenEditorShows)
{
    WatermarkPresets list = presets();
    Watermark first = list.items()[0], second = list.items()[1];
    const std::string shared = logo(), own = logo();
    first.logo = own;
    second.logo = shared;
    list.update(first);
    list.update(second);
    const auto third = list.duplicate(second.id, "copy");
    store(list);

    // The only preset using a logo goes: so does its file; a logo another
    // preset still names stays.
    list.remove(first.id);
    list.remove(second.id);
    store(list);
    WatermarkActions::cleanUpLogos(prefs);
    EXPECT_FALSE(kept(own));
    EXPECT_TRUE(kept(shared));
    ASSERT_TRUE(third);

    // An editor whose preset is gone chooses a logo: it stays.
    auto orphan = testing::WidgetFixture::editorModel(WatermarkContext{});
    Watermark shown = second;
    shown.logo = logo();
    orphan->setWatermark(shown);
    list.update(shown); // no preset has its id: nothing changes
    store(list);
    WatermarkActions::cleanUpLogos(prefs);
    EXPECT_TRUE(kept(*shown.logo));

    // Two editors show one preset; one replaces its logo in the preset.
    auto leftModel = testing::WidgetFixture::editorModel(WatermarkContext{});
    AnnotationModel& left = *leftModel;
    auto right = testing::WidgetFixture::editorModel(WatermarkContext{});
    left.setWatermark(*third);
    right->setWatermark(*third);
    Watermark replaced = *third;
    replaced.logo = logo();
    left.setWatermark(replaced);
    list.update(replaced);
    store(list);
    WatermarkActions::cleanUpLogos(prefs);
    EXPECT_TRUE(kept(shared)) << "the other editor still shows it";
    EXPECT_TRUE(kept(*replaced.logo));

    // Once the editors close, the next clean-up takes what only they used.
    right.reset();
    orphan.reset();
    WatermarkActions::cleanUpLogos(prefs);
    EXPECT_FALSE(kept(shared));
    EXPECT_FALSE(kept(*shown.logo));
    EXPECT_TRUE(kept(*replaced.logo));
}

TEST_F(WatermarkActionsTest, TitlesFontsAndChoicesInTheInterfaceLanguage)
{
    EXPECT_EQ(WatermarkActions::fontTitle("Georgia"), "Georgia") << "a family is shown by its own name";
    EXPECT_EQ(WatermarkActions::fontTitle("mono"), L("Monospaced"));
    EXPECT_EQ(WatermarkActions::title(WatermarkVariable::app), L("App it was taken in"));
    EXPECT_EQ(WatermarkActions::title(Watermark::Weight::semibold), L("Semibold"));
    EXPECT_EQ(WatermarkActions::title(Watermark::Placement::automatic), L("Auto"));
    EXPECT_EQ(WatermarkActions::title(Watermark::Position::center), L("Centre"));
}

} // namespace
} // namespace quillmere

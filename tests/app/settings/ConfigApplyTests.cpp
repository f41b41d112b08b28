#include "app/base/Shortcut.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/settings/ConfigImportView.h"
#include "app/settings/ConfigPacks.h"
#include "tests/app/settings/SettingsFixture.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPushButton>

namespace quillmere {
namespace {

using testing::ModalScript;

Bytes encoded(const QImage& picture, const char* format, QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(turn);
    EXPECT_TRUE(writer.write(picture));
    return Bytes(bytes.begin(), bytes.end());
}

QImage filled(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture;
}

struct ConfigApplyTest : testing::SettingsFixture {
    void importPack(const ConfigPack& pack, ModalScript& script)
    {
        packs->open(packFile(pack));
        ASSERT_TRUE(packs->window());
        script.then(ModalScript::clicking());
        packs->window()->findChild<ConfigImportView*>()->importButton()->click();
        settle();
    }

    bool anyShortcutKey() const
    {
        const UserDefaults domain = shell.reader();
        for (const auto& [key, value] : domain.dictionaryRepresentation()) {
            if (key.starts_with("shortcut."))
                return true;
        }
        return false;
    }
};

TEST_F(ConfigApplyTest, TheSaveFolderIsJudgedWithAndWithoutTheSandbox)
{
    std::filesystem::create_directories(homePath() / "Shots");
    prefs.setCaptureFolder(homePath() / "Current");
    const auto desktop = homePath() / "Desktop";
    const struct {
        std::optional<std::string> saved;
        bool sandboxed;
        FolderStatus expected;
    } cases[] = {
        {std::nullopt, false, FolderStatus::none()},
        {"~/Current/", false, FolderStatus::same()},
        {"~/Shots", false, FolderStatus::usable(homePath() / "Shots")},
        {"~/Shots", true, FolderStatus::choose((homePath() / "Shots").string())},
        {"~/Desktop", true, FolderStatus::usable(desktop)},
        {"~/Gone/Deeper", false, FolderStatus::choose((homePath() / "Gone/Deeper").string())},
    };
    for (const auto& c : cases) {
        testing::ScopedEnv sandbox("APP_SANDBOX_CONTAINER_ID", c.sandboxed ? "app.quillmere" : nullptr);
        EXPECT_EQ(packs->folderStatus(c.saved), c.expected) << c.saved.value_or("none") << " " << c.sandboxed;
    }
}

TEST_F(ConfigApplyTest, AMissingSaveFolderAsksStartingAtTheNearestFolderAbove)
{
    std::filesystem::create_directories(homePath() / "Pictures");
    const auto before = prefs.captureFolder();
    ConfigPack pack;
    pack.saveFolder = "~/Pictures/Gone/Deeper";
    ModalScript script;
    QString shownAt;
    script.then([&](QWidget* modal) {
        auto* panel = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(panel);
        shownAt = panel->directory().absolutePath();
        panel->reject();
    });
    importPack(pack, script);
    EXPECT_EQ(shownAt.toStdString(), (homePath() / "Pictures").string());
    EXPECT_EQ(prefs.captureFolder(), before);
    EXPECT_EQ(changes, 1);
}

TEST_F(ConfigApplyTest, LogoPicturesAreCheckedSizedAndTurnedUpright)
{
    Bytes fakePng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    fakePng.resize(64, 0x42);
    const struct {
        const char* name;
        Bytes data;
        std::optional<QSize> stored;
    } cases[] = {
        {"4096 square", encoded(filled(4096, 4096), "png"), QSize(1024, 1024)},
        {"4097 wide", encoded(filled(4097, 10), "png"), std::nullopt},
        {"small", encoded(filled(30, 20), "png"), QSize(30, 20)},
        {"fake PNG", fakePng, std::nullopt},
        {"turned JPEG", encoded(filled(40, 20), "jpeg", QImageIOHandler::TransformationRotate90), QSize(20, 40)},
        {"not a picture", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto name = ConfigPacks::storeLogo(c.data);
        ASSERT_EQ(name.has_value(), c.stored.has_value()) << c.name;
        if (!name)
            continue;
        QImageReader reader(QString::fromStdString((*WatermarkLogos::folder() / *name).string()));
        EXPECT_EQ(reader.size(), *c.stored) << c.name;
    }
}

TEST_F(ConfigApplyTest, AnImportWithoutShortcutsNeitherSavesChordsNorRegisters)
{
    ConfigPack pack;
    pack.settings = {{"capture.delay", ConfigValue::number(10)}};
    pack.shortcuts = std::vector<ShortcutEntry>{{"captureArea", PackShortcut{0, PackShortcut::control, "a"}}};
    packs->open(packFile(pack));
    auto* view = packs->window()->findChild<ConfigImportView*>();
    ASSERT_TRUE(view);
    auto* model = view->findChild<ConfigImportModel*>();
    ASSERT_TRUE(model);
    model->plan.groups.erase(ConfigGroup::shortcuts);
    model->publish();
    ModalScript script;
    script.then(ModalScript::clicking());
    view->importButton()->click();
    settle();
    EXPECT_EQ(prefs.captureDelay(), 10);
    EXPECT_FALSE(anyShortcutKey());
    EXPECT_TRUE(center->registered.empty());
}

TEST_F(ConfigApplyTest, AChordOnlyTheDefaultGivesIsNotSavedAndAnUnknownActionIsIgnored)
{
    const Shortcut standard = shortcut_action::defaultShortcut(ShortcutAction::captureArea);
    ConfigPack pack;
    pack.shortcuts = std::vector<ShortcutEntry>{
        {"captureArea", PackShortcut{standard.keyCode, standard.modifiers, standard.key}},
        {"removedAction", PackShortcut{1, PackShortcut::control, "s"}},
        {"pasteStack", std::nullopt}};
    ModalScript script;
    importPack(pack, script);
    const UserDefaults domain = shell.reader();
    EXPECT_FALSE(domain.object("shortcut.captureArea"));
    EXPECT_FALSE(domain.object("shortcut.removedAction"));
    const auto off = Shortcut::saved(domain, "shortcut.pasteStack");
    ASSERT_TRUE(off);
    EXPECT_FALSE(*off);
}

TEST_F(ConfigApplyTest, AChordAnotherAppHoldsIsNamedInTheAlert)
{
    const auto grabber = sim().addApplication("Grabber", "com.example.grabber");
    sim().takeChord(grabber, 40, desktop::carbonModifiers(PackShortcut::control | PackShortcut::option));
    ConfigPack pack;
    pack.shortcuts = std::vector<ShortcutEntry>{{"clipboardHistory", PackShortcut{40, PackShortcut::control | PackShortcut::option, "k"}}};
    ModalScript script;
    importPack(pack, script);
    ASSERT_EQ(script.alerts().size(), 1u);
    const QString title = QString::fromStdString(shortcut_action::title(ShortcutAction::clipboardHistory));
    EXPECT_EQ(script.alerts()[0].informative,
              "Settings › General › Undo Import puts back your settings as they were.\n\nAnother app already uses the shortcut for: "
                  + title + ". Choose another in Settings › General.");
}

TEST_F(ConfigApplyTest, TheAutomaticPresetFollowsOnlyAFileThatTurnsItOn)
{
    Watermark mark = prefs.watermarkPresets().items().front();
    mark.id = Uuid::random();
    mark.name = "Team mark";
    const auto automaticBefore = prefs.watermarkAutoID();
    for (const bool always : {false, true}) {
        ConfigPack pack;
        pack.settings = {{"watermark.always", ConfigValue::boolean(always)}};
        mark.id = Uuid::random();
        mark.name = always ? "On" : "Off";
        pack.watermarks = ConfigPack::Watermarks{{mark}, mark.id, mark.id};
        ModalScript script;
        importPack(pack, script);
        if (!always)
            EXPECT_EQ(prefs.watermarkAutoID(), automaticBefore);
        else
            EXPECT_EQ(prefs.watermarkPresets().preset(prefs.watermarkAutoID())->name, "On");
    }
}

} // namespace
} // namespace quillmere

#include "app/base/AppPaths.h"
#include "app/base/Shortcut.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/kit/BitmapImage.h"
#include "app/settings/ConfigImportView.h"
#include "app/settings/ConfigPacks.h"
#include "app/settings/SettingsWindow.h"
#include "core/support/ImageCodec.h"
#include "tests/app/settings/SettingsFixture.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>

#include <sys/stat.h>

namespace quillmere {
namespace {

using testing::ModalScript;

std::vector<std::string> actionNames()
{
    std::vector<std::string> names;
    for (ShortcutAction action : shortcut_action::available())
        names.emplace_back(shortcut_action::rawValue(action));
    return names;
}

Snippet snippet(std::string abbreviation, std::string text)
{
    return Snippet{Uuid::random(), std::move(abbreviation), std::move(text)};
}

struct ConfigPacksTest : testing::SettingsFixture {
    // Opens the file and presses "Import", answering the alert that follows.
    ConfigPack watermarkOnly(const std::string& presetName = "Team mark") const
    {
        ConfigPack pack;
        Watermark mark = prefs.watermarkPresets().items().front();
        mark.id = Uuid::random();
        mark.name = presetName;
        pack.watermarks = ConfigPack::Watermarks{{mark}, mark.id, std::nullopt};
        return pack;
    }
};

TEST_F(ConfigPacksTest, ASnapshotReadsBackUnchangedAndCarriesASharedLogoOnce)
{
    QImage picture(12, 12, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const auto logo = WatermarkLogos::store(picture);
    ASSERT_TRUE(logo);
    std::vector<Watermark> items = prefs.watermarkPresets().items();
    ASSERT_EQ(items.size(), 2u);
    items[0].logo = *logo;
    items[1].logo = *logo;
    Watermark third = items[0];
    third.id = Uuid::random();
    third.name = "Missing logo";
    third.logo = "logo-gone.png";
    items.push_back(third);
    prefs.setWatermarkPresets(WatermarkPresets(items, items[0].id));

    const ConfigPack snap = packs->snapshot(true);
    ASSERT_EQ(snap.logos.size(), 1u);
    EXPECT_TRUE(snap.logos.count("logo1"));
    EXPECT_EQ(snap.watermarks->presets[0].logo, std::optional<std::string>("logo1"));
    EXPECT_EQ(snap.watermarks->presets[1].logo, std::optional<std::string>("logo1"));
    EXPECT_FALSE(snap.watermarks->presets[2].logo);

    const ConfigPack back = ConfigPack::read(snap.data());
    EXPECT_EQ(back.settings.size(), snap.settings.size());
    EXPECT_EQ(back.watermarks->presets.size(), 3u);
    const ConfigImport plan(back, packs->snapshot(false), ConfigImport::Mode::merge, actionNames());
    EXPECT_TRUE(plan.settingChanges().empty());
    EXPECT_TRUE(plan.shortcutChanges().empty());
}

TEST_F(ConfigPacksTest, AnExportWritesTheNarrowedCleanedSnapshotUnderTheProposedName)
{
    prefs.setSnippets({snippet(";x", "kept out by the group choice")});
    const std::set<ConfigGroup> groups{ConfigGroup::capture, ConfigGroup::watermarks};
    ConfigPack::Info info;
    info.name = " Team/Design ";
    info.summary = "For the team";
    info.author = "Ada";
    const auto target = root.path() / "out.quillmereconfig";

    ModalScript script;
    QString proposed;
    script.then([&](QWidget* modal) {
        auto* panel = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(panel);
        proposed = QFileInfo(panel->selectedFiles().value(0)).fileName();
        ModalScript::choosing(target)(modal);
    });
    EXPECT_TRUE(packs->exportPack(groups, info));
    EXPECT_EQ(proposed, "Team-Design.quillmereconfig");

    ConfigPack expected = packs->snapshot(true).only(groups);
    expected.info.name = info.name;
    expected.info.summary = info.summary;
    expected.info.author = info.author;
    EXPECT_EQ(testing::readFile(target), expected.sanitized().data());

    script.then(ModalScript::cancelling());
    std::filesystem::remove(target);
    EXPECT_FALSE(packs->exportPack(groups, ConfigPack::Info{}));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(ConfigPacksTest, AnImportAppliesEveryPartOnceAndUndoPutsEverythingBack)
{
    const auto before = packs->snapshot(false, ConfigPacks::Settings::asStored);
    std::filesystem::create_directories(homePath() / "Shots");
    ConfigPack pack = watermarkOnly();
    pack.info.name = "Team";
    pack.settings = {{"capture.delay", ConfigValue::number(10)}, {"record.fps", ConfigValue::number(60)}};
    Backdrop backdrop = prefs.backdrop();
    backdrop.padding = 20;
    pack.backdrop = backdrop;
    pack.snippets = std::vector<Snippet>{snippet(";sig", "Best, Ada")};
    pack.saveFolder = "~/Shots";
    pack.shortcuts = std::vector<ShortcutEntry>{{"clipboardHistory", PackShortcut{40, PackShortcut::control | PackShortcut::option, "k"}}};

    ModalScript script;
    importFile(packFile(pack), script);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(script.alerts().size(), 1u);
    EXPECT_EQ(script.alerts()[0].text, "Imported “Team”.");
    EXPECT_EQ(script.alerts()[0].informative, "Settings › General › Undo Import puts back your settings as they were.");

    const UserDefaults domain = shell.reader();
    EXPECT_EQ(domain.integerForKey("capture.delay"), 10);
    EXPECT_EQ(domain.integerForKey("record.fps"), 60);
    EXPECT_EQ(prefs.backdrop().padding, 20);
    EXPECT_EQ(prefs.snippets().back().abbreviation, ";sig");
    EXPECT_EQ(prefs.captureFolder(), homePath() / "Shots");
    EXPECT_EQ(prefs.watermarkPresets().items().size(), 3u);
    const auto chord = Shortcut::saved(domain, "shortcut.clipboardHistory");
    ASSERT_TRUE(chord && *chord);
    EXPECT_EQ((*chord)->keyCode, 40);
    EXPECT_FALSE(center->registered.empty());
    EXPECT_EQ(packs->undoName(), std::optional<QString>("Team"));
    EXPECT_EQ(backupNames(), std::vector<std::string>{"before-import-20260504-100000.quillmereconfig"});

    script.then(ModalScript::clicking("Undo Import"));
    packs->undo();
    settle();
    EXPECT_EQ(changes, 2);
    const auto after = packs->snapshot(false, ConfigPacks::Settings::asStored);
    EXPECT_EQ(after.settings, before.settings);
    EXPECT_EQ(after.watermarks, before.watermarks);
    EXPECT_EQ(after.backdrop, before.backdrop);
    EXPECT_EQ(after.snippets, before.snippets);
    EXPECT_EQ(after.shortcuts, before.shortcuts);
    EXPECT_EQ(after.saveFolder, before.saveFolder);
    EXPECT_FALSE(packs->undoName());
    for (const char* key : {"config.undoBackup", "config.undoName", "config.undoBookmark"})
        EXPECT_FALSE(shell.reader().object(key)) << key;
}

TEST_F(ConfigPacksTest, CancellingTheUndoQuestionChangesNothing)
{
    ModalScript script;
    importFile(packFile(watermarkOnly()), script);
    script.then(ModalScript::clicking("Cancel"));
    packs->undo();
    settle();
    EXPECT_EQ(prefs.watermarkPresets().items().size(), 3u);
    EXPECT_TRUE(packs->undoName());
    EXPECT_EQ(changes, 1);
}

TEST_F(ConfigPacksTest, SevenImportsKeepTheFiveNewestBackups)
{
    ModalScript script;
    std::vector<std::string> made;
    for (int i = 0; i < 7; ++i) {
        now = now.addSecs(60);
        made.push_back("before-import-" + now.toString("yyyyMMdd-HHmmss").toStdString() + ".quillmereconfig");
        importFile(packFile(watermarkOnly("Mark " + std::to_string(i))), script);
        WatermarkPresets presets = prefs.watermarkPresets();
        presets.remove(presets.items().back().id);
        prefs.setWatermarkPresets(presets);
    }
    EXPECT_EQ(backupNames(), std::vector<std::string>(made.begin() + 2, made.end()));
}

TEST_F(ConfigPacksTest, TheRecordedBackupSurvivesWhenTheClockWentBack)
{
    std::filesystem::create_directories(backups());
    for (int day = 1; day <= 5; ++day)
        std::ofstream(backups() / ("before-import-2099010" + std::to_string(day) + "-000000.quillmereconfig")) << "{}";
    ModalScript script;
    importFile(packFile(watermarkOnly()), script);
    const auto names = backupNames();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names.front(), "before-import-20260504-100000.quillmereconfig");
    EXPECT_EQ(names[1], "before-import-20990102-000000.quillmereconfig");

    script.then(ModalScript::clicking("Undo Import"));
    packs->undo();
    settle();
    EXPECT_EQ(prefs.watermarkPresets().items().size(), 2u);
    EXPECT_EQ(script.alerts().back().text, "Undo the import of “Team”?");
}

TEST_F(ConfigPacksTest, AWatermarkOnlyImportKeepsValuesOutsideTheRules)
{
    prefs.setPeekSeconds(10);
    Preferences::AppRules rules;
    for (int i = 0; i < 250; ++i)
        rules.emplace("com.example.app" + std::to_string(i), AppRule::skip);
    prefs.setAppRules(rules);
    ModalScript script;
    importFile(packFile(watermarkOnly()), script);
    EXPECT_EQ(prefs.watermarkPresets().items().size(), 3u);
    EXPECT_EQ(prefs.peekSeconds(), 10);
    EXPECT_EQ(prefs.appRules().size(), 250u);
}

TEST_F(ConfigPacksTest, UndoRestoresSnippetsAndValuesExactlyAsStored)
{
    std::vector<Snippet> mine;
    for (int i = 0; i < 517; ++i)
        mine.push_back(snippet(";s" + std::to_string(i), "text " + std::to_string(i)));
    mine.push_back(snippet(";", ""));                        // not usable, as the tab may store it
    mine.push_back(snippet(";s1", "a repeated abbreviation"));
    mine.push_back(snippet(";long", std::string(12'000, 'x')));
    prefs.setSnippets(mine);
    prefs.setPeekSeconds(10);

    ConfigPack pack;
    pack.settings = {{"history.peekSeconds", ConfigValue::number(2)}};
    pack.snippets = std::vector<Snippet>{snippet(";new", "from the file")};
    ModalScript script;
    importFile(packFile(pack), script);
    EXPECT_EQ(prefs.snippets().size(), 521u);
    EXPECT_EQ(prefs.peekSeconds(), 2);

    script.then(ModalScript::clicking("Undo Import"));
    packs->undo();
    settle();
    EXPECT_EQ(prefs.snippets(), mine);
    EXPECT_EQ(prefs.peekSeconds(), 10);
}

TEST_F(ConfigPacksTest, FilesThatCannotBeImportedEndInTheirAlertAndChangeNothing)
{
    const auto fifo = root.path() / "pipe.quillmereconfig";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto endless = root.path() / "zero.quillmereconfig";
    std::filesystem::create_symlink("/dev/zero", endless);
    const struct {
        std::filesystem::path file;
        QString reason;
    } cases[] = {
        {writeFile("big.quillmereconfig", std::string(17 * 1024 * 1024, ' ')), "It is larger than any Quillmere settings file."},
        {writeFile("other.quillmereconfig", R"({"format":"other","schema":1})"), "It is not a Quillmere settings file."},
        {writeFile("newer.quillmereconfig", R"({"format":"app.quillmere.config","schema":2,"requires":2})"),
         "It was made by a newer version of Quillmere. Update Quillmere, then try again."},
        {writeFile("broken.quillmereconfig", R"({"format":"app.quillmere.config",)"), "The file is damaged."},
        {fifo, "It is not a Quillmere settings file."},
        {endless, "It is not a Quillmere settings file."},
    };
    for (const auto& c : cases) {
        ModalScript script;
        script.then(ModalScript::clicking());
        packs->open(c.file);
        settle();
        ASSERT_EQ(script.alerts().size(), 1u) << c.file;
        EXPECT_EQ(script.alerts()[0].text, "Quillmere cannot import this file.");
        EXPECT_EQ(script.alerts()[0].informative, c.reason) << c.file;
        EXPECT_FALSE(packs->window());
    }
    ModalScript script;
    script.then(ModalScript::clicking());
    packs->open(root.path() / "absent.quillmereconfig");
    settle();
    ASSERT_EQ(script.alerts().size(), 1u);
    EXPECT_FALSE(script.alerts()[0].informative.isEmpty());
    EXPECT_EQ(changes, 0);
}

TEST_F(ConfigPacksTest, ABackupThatCannotBeWrittenImportsNothingAndKeepsTheOldRecord)
{
    ModalScript script;
    importFile(packFile(watermarkOnly("First")), script);
    std::filesystem::remove_all(backups());
    std::ofstream(backups()) << "a file in the folder's place";
    const auto presets = prefs.watermarkPresets();

    packs->open(packFile(watermarkOnly("Second")));
    auto* view = packs->window()->findChild<ConfigImportView*>();
    script.then(ModalScript::clicking());
    view->importButton()->click();
    settle();
    EXPECT_EQ(script.alerts().back().text, "Quillmere could not back up your settings, so nothing was imported.");
    EXPECT_EQ(prefs.watermarkPresets(), presets);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(packs->undoName(), std::optional<QString>("Team"));
    EXPECT_EQ(shell.reader().stringForKey("config.undoName"), std::optional<std::string>("Team"));
}

TEST_F(ConfigPacksTest, AMissingBackupIsReportedAndTheRecordKept)
{
    ModalScript script;
    importFile(packFile(watermarkOnly()), script);
    std::filesystem::remove_all(backups());
    script.then(ModalScript::clicking("Undo Import")).then(ModalScript::clicking());
    packs->undo();
    settle();
    EXPECT_EQ(script.alerts().back().text, "The backup could not be read.");
    EXPECT_TRUE(shell.reader().stringForKey("config.undoBackup"));
    EXPECT_TRUE(packs->undoName());
    EXPECT_EQ(prefs.watermarkPresets().items().size(), 3u);

    // A relaunch finds no backup: nothing to undo, though the keys stay.
    ConfigPacks relaunched(prefs, shell.defaults);
    EXPECT_FALSE(relaunched.undoName());
    EXPECT_TRUE(shell.reader().stringForKey("config.undoBackup"));
}

TEST_F(ConfigPacksTest, TheImportWindowIsGoneBeforeTheAlertComes)
{
    packs->open(packFile(watermarkOnly()));
    ASSERT_TRUE(packs->window() && packs->window()->isVisible());
    auto* view = packs->window()->findChild<ConfigImportView*>();
    ASSERT_TRUE(view);
    QStringList shown;
    ModalScript script;
    script.then([&shown](QWidget* modal) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                shown << (widget == modal ? QStringLiteral("the alert") : widget->windowTitle());
        ModalScript::clicking()(modal);
    });
    // Pressed from the event loop, as a click is: what is deleted later
    // stays until that loop runs again, after the alert.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        view->importButton()->click();
        loop.quit();
    });
    loop.exec();
    settle();
    ASSERT_EQ(script.alerts().size(), 1u);
    EXPECT_EQ(script.alerts()[0].text, "Imported “Team”.");
    EXPECT_EQ(shown.join(", ").toStdString(), "the alert");
    EXPECT_FALSE(packs->window());
    EXPECT_EQ(changes, 1);
}

// A umask that lets everyone in: only a mode given at creation keeps a
// folder private.
class OpenUmask {
public:
    OpenUmask() : saved_(::umask(0)) {}
    ~OpenUmask() { ::umask(saved_); }

private:
    mode_t saved_;
};

TEST_F(ConfigPacksTest, TheFoldersAnImportMakesInTheDataFolderArePrivate)
{
    const std::filesystem::path data = AppPaths::dataFolder();
    std::filesystem::remove_all(data);
    ConfigPack pack = watermarkOnly();
    QImage logo(8, 8, QImage::Format_ARGB32);
    logo.fill(Qt::blue);
    pack.logos.emplace("logo1", image::encodePng(toBitmap(logo)));
    pack.watermarks->presets[0].logo = "logo1";
    {
        const OpenUmask open;
        ModalScript script;
        importFile(packFile(pack), script);
    }
    ASSERT_EQ(prefs.watermarkPresets().items().size(), 3u);
    for (const auto& folder : {data, data / "Watermarks", data / "Backups"}) {
        struct stat info {};
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
    }
}

TEST_F(ConfigPacksTest, AFileWithoutANameIsImportedUnderItsFileName)
{
    ModalScript script;
    importFile(packFile(watermarkOnly(), "Quillmere team.quillmereconfig"), script);
    EXPECT_EQ(script.alerts().back().text, "Imported “Quillmere team”.");
}

} // namespace
} // namespace quillmere

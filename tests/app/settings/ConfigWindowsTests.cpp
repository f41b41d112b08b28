#include "app/base/L.h"
#include "app/base/Shortcut.h"
#include "app/settings/ConfigExportView.h"
#include "app/settings/ConfigGroupTitle.h"
#include "app/settings/ConfigImportView.h"
#include "app/settings/SettingsWindow.h"
#include "core/support/Utf8.h"
#include "tests/app/settings/SettingsFixture.h"
#include "tests/app/settings/SettingsTabsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace quillmere {
namespace {

std::vector<std::string> actionNames()
{
    std::vector<std::string> names;
    for (ShortcutAction action : shortcut_action::available())
        names.emplace_back(shortcut_action::rawValue(action));
    return names;
}

QStringList texts(QWidget* root)
{
    QStringList found;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root) && !label->text().isEmpty())
            found << label->text();
    }
    return found;
}

struct ExportWindow {
    std::vector<std::pair<std::set<ConfigGroup>, ConfigPack::Info>> calls;
    bool answer = false;
    int closes = 0;
    ConfigExportView* view = new ConfigExportView(
        [this](const std::set<ConfigGroup>& groups, const ConfigPack::Info& info) {
            calls.emplace_back(groups, info);
            return answer;
        },
        [this] { ++closes; });
    SettingsWindow window{"Export Settings", view};

    ExportWindow()
    {
        window.onEscape = [this] { view->cancelButton()->click(); };
        window.show();
    }
};

TEST(ConfigExportView, TheGroupsAndTextsReachTheControllerAsChosen)
{
    ExportWindow w;
    int on = 0;
    for (ConfigGroup group : configgroup::allCases())
        on += w.view->toggle(group)->isChecked();
    EXPECT_EQ(on, 11);
    EXPECT_FALSE(w.view->toggle(ConfigGroup::snippets)->isChecked());
    EXPECT_TRUE(w.view->exportButton()->isEnabled());
    EXPECT_EQ(w.view->nameField()->accessibleName(), "Name");

    for (ConfigGroup group : configgroup::allCases())
        w.view->toggle(group)->setChecked(false);
    EXPECT_FALSE(w.view->exportButton()->isEnabled());
    QTest::keyClick(&w.window, Qt::Key_Return);
    EXPECT_TRUE(w.calls.empty());
    w.view->toggle(ConfigGroup::monitor)->setChecked(true);
    EXPECT_TRUE(w.view->exportButton()->isEnabled());

    const struct {
        QString name, summary, author;
        std::size_t nameLength, summaryLength, authorLength; // characters the controller gets
    } cases[] = {
        {QString(100, 'n'), QString(1200, 's'), QString(81, 'a'), 80, 1000, 80},
        {{}, {}, {}, 0, 0, 0},
        {QString("e\u0301").repeated(90), "two\nlines ", " Ada ", 80, 10, 5},
    };
    for (const auto& c : cases) {
        w.view->nameField()->setText(c.name);
        w.view->summaryField()->setPlainText(c.summary);
        w.view->authorField()->setText(c.author);
        w.view->exportButton()->click();
        const ConfigPack::Info& info = w.calls.back().second;
        EXPECT_EQ(utf8::graphemeCount(info.name), c.nameLength);
        EXPECT_EQ(utf8::graphemeCount(info.summary), c.summaryLength);
        EXPECT_EQ(utf8::graphemeCount(info.author), c.authorLength);
        EXPECT_EQ(w.calls.back().first, std::set<ConfigGroup>{ConfigGroup::monitor});
    }
    EXPECT_EQ(w.closes, 0); // the panel was cancelled each time: the window stays as it was
    EXPECT_EQ(w.view->authorField()->text(), " Ada ");

    w.answer = true;
    QTest::keyClick(&w.window, Qt::Key_Return);
    EXPECT_EQ(w.closes, 1);
}

TEST(ConfigExportView, EscapeClosesWithoutExporting)
{
    ExportWindow w;
    QTest::keyClick(&w.window, Qt::Key_Escape);
    EXPECT_EQ(w.closes, 1);
    EXPECT_TRUE(w.calls.empty());
}

struct ConfigImportViewTest : testing::SettingsFixture {
    std::unique_ptr<ConfigImportModel> model;
    std::unique_ptr<ConfigImportView> view;
    int applies = 0;

    void showPlan(const ConfigPack& pack, FolderStatus folder = FolderStatus::none(), const QString& name = "Team")
    {
        view.reset();
        model = std::make_unique<ConfigImportModel>(
            ConfigImport(pack, packs->snapshot(false), ConfigImport::Mode::merge, actionNames()), name, folder);
        view = std::make_unique<ConfigImportView>(model.get(), [] {}, [this] { ++applies; });
        view->show();
        settle();
    }

    QCheckBox* groupToggle(ConfigGroup group) const
    {
        return view->findChild<QCheckBox*>(QString::fromUtf8(configgroup::rawValue(group).data()));
    }

    void untick(QCheckBox* toggle)
    {
        ASSERT_TRUE(toggle);
        toggle->click();
        settle();
    }

    Watermark preset(const std::string& name) const
    {
        Watermark mark = prefs.watermarkPresets().items().front();
        mark.id = Uuid::random();
        mark.name = name;
        return mark;
    }

    void fillPresetsToFive()
    {
        WatermarkPresets presets = prefs.watermarkPresets();
        while (presets.canAdd())
            presets.add("Mine");
        prefs.setWatermarkPresets(presets);
    }
};

TEST_F(ConfigImportViewTest, AFileThatChangesNothingOffersNothing)
{
    showPlan(ConfigPack{});
    EXPECT_TRUE(texts(view.get()).contains("This file would change nothing here."));
    EXPECT_FALSE(view->importButton()->isEnabled());
    EXPECT_FALSE(texts(view.get()).contains("By "));
}

TEST_F(ConfigImportViewTest, TooManyPresetsWarnUntilThePresetOrItsGroupIsUnticked)
{
    fillPresetsToFive();
    ConfigPack pack;
    const Watermark incoming = preset("Brand new");
    pack.watermarks = ConfigPack::Watermarks{{incoming}, incoming.id, std::nullopt};
    pack.settings = {{"capture.delay", ConfigValue::number(10)}};
    for (int way = 0; way < 2; ++way) {
        showPlan(pack);
        EXPECT_TRUE(view->warning()->isVisible());
        EXPECT_FALSE(view->importButton()->isEnabled());
        if (way == 0) {
            auto* row = view->findChild<QWidget*>("presetRow");
            ASSERT_TRUE(row);
            untick(row->findChild<QCheckBox*>());
        } else {
            untick(groupToggle(ConfigGroup::watermarks));
            EXPECT_TRUE(groupToggle(ConfigGroup::watermarks)); // still listed
        }
        EXPECT_FALSE(view->warning()->isVisible());
        EXPECT_TRUE(view->importButton()->isEnabled());
    }
    untick(groupToggle(ConfigGroup::capture));
    EXPECT_FALSE(view->importButton()->isEnabled());
    untick(groupToggle(ConfigGroup::capture));
    EXPECT_TRUE(view->importButton()->isEnabled());
}

TEST_F(ConfigImportViewTest, ASameNamedPresetOffersItsChoices)
{
    fillPresetsToFive();
    ConfigPack pack;
    Watermark incoming = preset(prefs.watermarkPresets().items().front().name);
    Backdrop backdrop = Backdrop::standard;
    backdrop.aspect = Backdrop::Aspect::portrait34;
    incoming.backdrop = backdrop;
    pack.watermarks = ConfigPack::Watermarks{{incoming}, incoming.id, std::nullopt};
    showPlan(pack);
    EXPECT_TRUE(texts(view.get()).contains("You have one with this name"));
    EXPECT_TRUE(texts(view.get()).contains("Background · Xiaohongshu 3:4"));
    auto* picker = view->findChild<QComboBox*>("presetChoice");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->currentText(), "Keep both");
    EXPECT_TRUE(view->warning()->isVisible());
    picker->setCurrentIndex(1);
    emit picker->activated(1);
    settle();
    EXPECT_EQ(model->plan.presets[0].choice, ConfigImport::PresetChoice::replace);
    EXPECT_FALSE(view->warning()->isVisible());
    EXPECT_TRUE(view->importButton()->isEnabled());
}

TEST_F(ConfigImportViewTest, GroupDetailsShowWhatChanges)
{
    const auto chordLabel = [](const PackShortcut& chord) {
        return QString::fromStdString(Shortcut{static_cast<int>(chord.keyCode), chord.modifiers, chord.key}.display());
    };
    const Shortcut history = shortcut_action::defaultShortcut(ShortcutAction::clipboardHistory);
    const PackShortcut taken{history.keyCode, history.modifiers, history.key};
    const PackShortcut fresh{40, PackShortcut::control | PackShortcut::option, "k"};
    const PackShortcut systemChord = PackShortcut::system().front();

    ConfigPack pack;
    pack.info.author = "Ada";
    pack.info.summary = "Our setup";
    pack.settings = {{"snippets.enabled", ConfigValue::boolean(!prefs.snippetsEnabled())}, {"capture.delay", ConfigValue::number(10)}};
    Shortcut::save(shell.defaults, std::nullopt, "shortcut.pasteStack");
    pack.snippets = std::vector<Snippet>{};
    pack.shortcuts = std::vector<ShortcutEntry>{{"pasteStack", fresh}, {"captureArea", taken}, {"captureText", systemChord},
                                                {"recordGIF", std::nullopt}};
    pack.saveFolder = "~/Gone";
    showPlan(pack, FolderStatus::choose((homePath() / "Gone").string()));
    const QStringList shown = texts(view.get());
    EXPECT_TRUE(shown.contains("By Ada"));
    EXPECT_TRUE(shown.contains("Our setup"));
    EXPECT_TRUE(shown.contains("New snippets: 0"));
    EXPECT_TRUE(shown.contains("Settings that change: 1")); // capture only: snippets has no count line
    EXPECT_EQ(shown.count("Settings that change: 1"), 1);
    EXPECT_TRUE(shown.contains(L("%@ is not available on this Mac; you will choose a folder.", (homePath() / "Gone").string())));
    const QString pasteStack = QString::fromStdString(shortcut_action::title(ShortcutAction::pasteStack));
    const QString captureArea = QString::fromStdString(shortcut_action::title(ShortcutAction::captureArea));
    const QString clipboardHistory = QString::fromStdString(shortcut_action::title(ShortcutAction::clipboardHistory));
    const QString recordGIF = QString::fromStdString(shortcut_action::title(ShortcutAction::recordGIF));
    EXPECT_TRUE(shown.contains(pasteStack));
    EXPECT_TRUE(shown.contains("None → " + chordLabel(fresh)));
    EXPECT_TRUE(shown.contains(recordGIF));
    EXPECT_TRUE(shown.contains(
        chordLabel(PackShortcut{shortcut_action::defaultShortcut(ShortcutAction::recordGIF).keyCode,
                                shortcut_action::defaultShortcut(ShortcutAction::recordGIF).modifiers,
                                shortcut_action::defaultShortcut(ShortcutAction::recordGIF).key})
        + " → None"));
    const QStringList pair{captureArea, clipboardHistory};
    const QString twice = chordLabel(taken) + " would be used twice: "
                        + (std::string("captureArea") < "clipboardHistory" ? pair.join(", ") : QStringList{clipboardHistory, captureArea}.join(", "));
    EXPECT_TRUE(shown.contains(twice)) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains(L("%@ is a macOS shortcut too; macOS keeps it.", chordLabel(systemChord))));
    EXPECT_TRUE(shown.contains("None → Alt+Super+K")) << "chords read as this desktop writes them";
    // A change row reads its change, labelled by the action it changes.
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text() == "None → " + chordLabel(fresh)) {
            const testing::SettingsTabsFixture::Reading change = testing::SettingsTabsFixture::reading(label);
            EXPECT_EQ(change.name, label->text());
            EXPECT_EQ(change.labelledBy, QStringList{pasteStack});
        }

    const QString header = view->findChildren<QLabel*>().front()->text();
    EXPECT_EQ(header, "Team");
}

TEST_F(ConfigImportViewTest, AHeaderWithoutAuthorOrSummaryShowsNameAndHint)
{
    ConfigPack pack;
    pack.settings = {{"capture.delay", ConfigValue::number(10)}};
    showPlan(pack);
    const QStringList shown = texts(view.get());
    EXPECT_TRUE(shown.contains("Team"));
    EXPECT_TRUE(shown.contains("Untick what you do not want. It is added to what you have, and your settings are backed up first."));
    for (const QString& text : shown)
        EXPECT_FALSE(text.startsWith("By ")) << text.toStdString();
    view->importButton()->click();
    EXPECT_EQ(applies, 1);
}

} // namespace
} // namespace quillmere

#include "app/base/Shortcut.h"
#include "app/settings/AppRulesList.h"
#include "app/settings/ClipboardSettings.h"
#include "app/settings/SnippetList.h"
#include "core/history/ClipRules.h"
#include "tests/app/settings/SettingsTabsFixture.h"

#include <QLineEdit>
#include <QTest>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace quillmere::testing {
namespace {

struct ClipboardSettingsTest : SettingsTabsFixture {
    std::filesystem::path applications = root.path() / "home/.local/share/applications";

    std::filesystem::path entry(const std::string& id, const std::string& name, const std::string& type = "Application")
    {
        std::filesystem::create_directories(applications);
        const auto path = applications / (id + ".desktop");
        std::ofstream(path) << "[Desktop Entry]\nType=" << type << "\nName=" << name << "\nExec=" << id << "\n";
        return path;
    }

    static std::optional<bool> flag(const std::optional<PropertyValue>& value)
    {
        if (!value || !value->get<bool>())
            return std::nullopt;
        return *value->get<bool>();
    }
};

TEST_F(ClipboardSettingsTest, AFreshDomainShowsTheDefaultsAndEveryControlStoresItsKey)
{
    ClipboardSettings tab(context);
    EXPECT_EQ(tab.stylePicker()->currentText(), "Shelf at the top of the screen");
    EXPECT_TRUE(tab.peekRow()->isVisibleTo(&tab));
    EXPECT_EQ(tab.peekSlider()->value(), 8);
    EXPECT_EQ(tab.peekValue()->text(), "1.6 s");
    EXPECT_EQ(tab.retentionPicker()->currentText(), "3 months");
    EXPECT_EQ(tab.countPicker()->currentData().toInt(), 5000);
    EXPECT_EQ(tab.apps()->sortedApps().size(), ClipRules::presetSkips.size());
    for (const auto& identifier : tab.apps()->sortedApps())
        EXPECT_EQ(tab.apps()->rulePicker(identifier)->currentText(), "Never record");
    EXPECT_EQ(tab.snippets()->rows().size(), Snippet::examples().size());

    const std::vector<std::pair<const char*, const char*>> toggles{
        {"Open the shelf when the pointer rests on the notch", "history.hoverOpen"},
        {"Text", "clip.text"}, {"Links", "clip.links"},
        {"Remove tracking from copied links (utm_, fbclid…)", "clip.cleanLinks"},
        {"Images and screenshots", "clip.images"}, {"Files copied in the file manager (paths only)", "clip.files"},
        {"Pause recording", "clip.paused"},
        {"Paste the last copied first", "pasteStack.reversed"},
        {"Expand snippets as I type (needs Accessibility)", "snippets.enabled"},
        {"Peek out of the notch when something is copied", "history.peek"}};
    for (const auto& [title, key] : toggles) {
        SCOPED_TRACE(key);
        QCheckBox* box = toggle(&tab, title);
        ASSERT_TRUE(box);
        const bool was = box->isChecked();
        box->click();
        EXPECT_EQ(flag(stored(key)), !was);
    }
    // No phone or other computer hands copies to this desktop's clipboard.
    for (QCheckBox* box : tab.findChildren<QCheckBox*>())
        EXPECT_FALSE(box->text().contains("iPhone")) << box->text().toStdString();
    // Peeking off hides its row; the seconds stay.
    EXPECT_FALSE(tab.peekRow()->isVisibleTo(&tab));

    choose(tab.stylePicker(), "List window");
    EXPECT_EQ(stored("history.style")->get<std::string>() ? *stored("history.style")->get<std::string>() : "", "window");
    tab.peekSlider()->setValue(10);
    ASSERT_TRUE(stored("history.peekSeconds") && stored("history.peekSeconds")->get<double>());
    EXPECT_DOUBLE_EQ(*stored("history.peekSeconds")->get<double>(), 2.0);
    choose(tab.retentionPicker(), "1 week");
    ASSERT_TRUE(stored("clip.retentionDays") && stored("clip.retentionDays")->get<std::int64_t>());
    EXPECT_EQ(*stored("clip.retentionDays")->get<std::int64_t>(), 7);
    choose(tab.countPicker(), "20000 items");
    ASSERT_TRUE(stored("clip.maxItems") && stored("clip.maxItems")->get<std::int64_t>());
    EXPECT_EQ(*stored("clip.maxItems")->get<std::int64_t>(), 20000);
}

TEST_F(ClipboardSettingsTest, StoredValuesOutsideTheChoicesShowNoneAndStay)
{
    prefs.setRetentionDays(0);
    prefs.setMaxItems(750);
    ClipboardSettings tab(context);
    EXPECT_EQ(tab.retentionPicker()->currentText(), "Forever");
    EXPECT_EQ(tab.countPicker()->currentIndex(), -1);
    prefs.setRetentionDays(45);
    EXPECT_EQ(tab.retentionPicker()->currentIndex(), -1);
    EXPECT_EQ(*stored("clip.retentionDays")->get<std::int64_t>(), 45);
}

TEST_F(ClipboardSettingsTest, AppsAreAddedOnceSortedByNameAndRemoved)
{
    prefs.setAppRules({});
    const auto zeta = entry("org.example.Zeta", "alpha.app tool");
    const auto upper = entry("org.example.Upper", "Alpha.app Tool");
    const auto beta = entry("org.example.Beta", "Beta");
    const auto link = entry("org.example.Link", "A link", "Link");
    std::ofstream(applications / "broken.txt") << "not an entry";
    ClipboardSettings tab(context);
    AppRulesList& apps = *tab.apps();

    apps.addEntries({beta, zeta, upper, link, applications / "broken.txt", applications / "missing.desktop"});
    settle();
    // Equal names in any case keep the map's order.
    EXPECT_EQ(apps.sortedApps(),
        (std::vector<std::string>{"org.example.Upper", "org.example.Zeta", "org.example.Beta"}));
    EXPECT_EQ(apps.list()->count(), 3);
    EXPECT_EQ(prefs.appRules().at("org.example.Beta"), AppRule::skip);
    EXPECT_FALSE(apps.removeButton()->isEnabled());

    // A rule picked stays a row; adding it again leaves the rule alone.
    choose(apps.rulePicker("org.example.Beta"), "Record");
    apps.addEntries({beta});
    settle();
    EXPECT_EQ(prefs.appRules().at("org.example.Beta"), AppRule::normal);
    EXPECT_EQ(apps.list()->count(), 3);
    const auto stored = shell.reader().dictionaryForKey("clip.appRules");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->at("org.example.Beta").get<std::string>(), "normal");

    apps.list()->setCurrentRow(2);
    ASSERT_TRUE(apps.removeButton()->isEnabled());
    apps.removeButton()->click();
    settle();
    EXPECT_EQ(apps.sortedApps(), (std::vector<std::string>{"org.example.Upper", "org.example.Zeta"}));
    // The name without ".app"; an identifier no application answers to shows itself.
    prefs.setAppRules({{"com.example.Gone", AppRule::hourly}, {"org.example.Zeta", AppRule::skip}});
    settle();
    EXPECT_TRUE(hasText(apps.list(), "alpha tool"));
    EXPECT_TRUE(hasText(apps.list(), "com.example.Gone"));
    EXPECT_EQ(apps.rulePicker("com.example.Gone")->currentText(), "Clear after 1 hour");
}

TEST_F(ClipboardSettingsTest, ThePanelAddsWhatWasChosenAndACancelNothing)
{
    prefs.setAppRules({});
    const auto beta = entry("org.example.Beta", "Beta");
    ClipboardSettings tab(context);
    {
        ModalScript script;
        script.then(ModalScript::cancelling());
        answered(script, [&] { tab.apps()->addButton()->click(); });
    }
    EXPECT_TRUE(prefs.appRules().empty());
    ModalScript script;
    script.then(ModalScript::choosing(beta));
    answered(script, [&] { tab.apps()->addButton()->click(); });
    EXPECT_EQ(prefs.appRules(), (Preferences::AppRules{{"org.example.Beta", AppRule::skip}}));
}

TEST_F(ClipboardSettingsTest, SnippetRowsDimUntilUsableAndTypingKeepsTheField)
{
    ClipboardSettings tab(context);
    SnippetList& list = *tab.snippets();
    list.addButton()->click();
    settle();
    ASSERT_EQ(list.rows().size(), Snippet::examples().size() + 1);
    SnippetList::Row row = list.rows().back();
    EXPECT_EQ(row.abbreviation->text(), ";");
    EXPECT_FALSE(SnippetList::looksUsable(row));

    row.abbreviation->setFocus();
    row.abbreviation->end(false);
    QTest::keyClicks(row.abbreviation, "sig");
    settle();
    EXPECT_EQ(prefs.snippets().back().abbreviation, ";sig");
    EXPECT_EQ(list.rows().back().abbreviation, row.abbreviation); // the same field, still edited
    EXPECT_EQ(row.abbreviation->cursorPosition(), 4);
    EXPECT_FALSE(SnippetList::looksUsable(row));
    row.text->setPlainText("Best, Ann");
    settle();
    EXPECT_TRUE(SnippetList::looksUsable(list.rows().back()));
    const auto stored = shell.reader().dataForKey("snippets.list");
    ASSERT_TRUE(stored);
    EXPECT_NE(std::string(stored->begin(), stored->end()).find("Best, Ann"), std::string::npos);

    row.remove->click();
    settle();
    EXPECT_EQ(list.rows().size(), Snippet::examples().size());
}

TEST_F(ClipboardSettingsTest, ThePasteStackNoteNamesTheChord)
{
    {
        ClipboardSettings tab(context);
        EXPECT_EQ(tab.stackNote()->text(),
                  "Ctrl+Alt+Shift+V starts it: copy several things, then each Ctrl+V pastes the next.");
    }
    Shortcut::save(shell.defaults, std::nullopt, "shortcut.pasteStack");
    ClipboardSettings tab(context);
    EXPECT_TRUE(tab.stackNote()->text().startsWith("The menu starts it"));
    Shortcut::save(shell.defaults, Shortcut{9, desktop::ModifierFlags(0x100000 | 0x20000), "v"}, "shortcut.pasteStack");
    emit packs->changed();
    EXPECT_TRUE(tab.stackNote()->text().startsWith("Ctrl+Shift+V starts it"));
}

} // namespace
} // namespace quillmere::testing

#include "app/base/Shortcut.h"
#include "app/settings/ConfigImportView.h"
#include "app/settings/SettingsTabs.h"
#include "app/settings/SettingsView.h"
#include "app/settings/SettingsWindow.h"
#include "app/welcome/LoginItem.h"
#include "app/welcome/WelcomeModel.h"
#include "app/welcome/WelcomeWindow.h"
#include "tests/app/settings/SettingsTabsFixture.h"
#include "tests/support/LiveX.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace quillmere::testing {
namespace {

// An element of the program's windows as AT-SPI shows it.
struct Element {
    QString window;
    QString role;
    QString name;
    QStringList labelledBy;
    QStringList actions;
};

// A reader of this process's windows through AT-SPI, answering its
// questions meanwhile: one program for the whole test, which walks the
// tree once.
class Probe {
public:
    Probe()
    {
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral(QUILLMERE_SOURCE_DIR "/tests/app/settings/atspi_probe.py"),
                        QString::number(QCoreApplication::applicationPid())});
    }
    ~Probe()
    {
        process_.closeWriteChannel();
        if (!QTest::qWaitFor([this] { return process_.state() == QProcess::NotRunning; }, 5000))
            process_.kill();
    }

    std::vector<Element> elements()
    {
        std::vector<Element> found;
        for (const QByteArray& line : ask("tree")) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            EXPECT_FALSE(object.contains("error")) << line.toStdString();
            found.push_back({object["window"].toString(), object["role"].toString(), object["name"].toString(),
                             object["labelledBy"].toVariant().toStringList(),
                             object["actions"].toVariant().toStringList()});
        }
        return found;
    }

    // After elements(): does the action on the element of that role and name.
    bool act(const QString& role, const QString& name, const QString& action)
    {
        const QList<QByteArray> answer = ask(("do " + role + "\t" + name + "\t" + action).toUtf8());
        return !answer.isEmpty() && QJsonDocument::fromJson(answer.front()).object()["done"].toBool();
    }

private:
    QList<QByteArray> ask(const QByteArray& command)
    {
        process_.write(command + '\n');
        QList<QByteArray> lines;
        const bool answered = QTest::qWaitFor([&] {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line == "end")
                    return true;
                lines << line;
            }
            return false;
        }, 120000);
        EXPECT_TRUE(answered) << command.toStdString() << ": " << process_.readAllStandardError().toStdString();
        return lines;
    }

    QProcess process_;
};

std::vector<Element> inWindow(const std::vector<Element>& all, const QString& window)
{
    std::vector<Element> found;
    std::ranges::copy_if(all, std::back_inserter(found), [&](const Element& e) { return e.window == window; });
    return found;
}

// The elements a title labels.
std::vector<Element> labelledBy(const std::vector<Element>& all, const QString& title)
{
    std::vector<Element> found;
    std::ranges::copy_if(all, std::back_inserter(found), [&](const Element& e) { return e.labelledBy.contains(title); });
    return found;
}

// Values and buttons are read as they show, never renamed after their title.
void expectNoValueNamedAfterItsTitle(const std::vector<Element>& all)
{
    for (const Element& element : all) {
        if ((element.role == "label" || element.role == "push button") && !element.labelledBy.isEmpty()) {
            EXPECT_FALSE(element.labelledBy.contains(element.name))
                << element.role.toStdString() << " \"" << element.name.toStdString() << "\" in "
                << element.window.toStdString();
        }
    }
}

std::vector<std::string> actionNames()
{
    std::vector<std::string> names;
    for (ShortcutAction action : shortcut_action::available())
        names.emplace_back(shortcut_action::rawValue(action));
    return names;
}

using LiveAccessibilityChild = SettingsTabsFixture;

TEST_F(LiveAccessibilityChild, WelcomeSettingsAndImportAreUsableThroughAtSpi)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    QAccessible::setActive(true);

    WelcomeModel welcomeModel;
    WelcomeWindow welcome(welcomeModel, prefs, *shell.localization, shell.defaults, {});
    welcome.show();
    SettingsWindow settings("Quillmere Settings", new SettingsView(context));
    settings.show();
    ConfigPack pack;
    const Shortcut gif = shortcut_action::defaultShortcut(ShortcutAction::recordGIF);
    pack.shortcuts = std::vector<ShortcutEntry>{
        {"recordGIF", PackShortcut{gif.keyCode, PackShortcut::command | PackShortcut::shift, "g"}}};
    ConfigImportModel importModel(ConfigImport(pack, packs->snapshot(false), ConfigImport::Mode::merge, actionNames()),
                                  "Team", FolderStatus::none());
    ConfigImportView import(&importModel, [] {}, [] {});
    import.setWindowTitle("Import Settings");
    import.show();
    settle();

    Probe probe;
    const std::vector<Element> all = probe.elements();

    // The Welcome window's switches answer their toggle.
    EXPECT_TRUE(probe.act("check box", "Open at login", "Toggle"));
    settle();
    EXPECT_TRUE(LoginItem::enabled());
    EXPECT_TRUE(probe.act("check box", "Show CPU, memory and network in the menu bar", "Toggle"));
    settle();
    EXPECT_TRUE(prefs.monitorEnabled());
    EXPECT_TRUE(probe.act("check box", "Hide menu bar items behind an arrow", "Toggle"));
    settle();
    EXPECT_TRUE(prefs.menuBarManagerEnabled());

    // Every settings tab is a page tab of one tab list, shown by its press.
    SettingsTabs* tabs = settings.findChild<SettingsView*>()->tabs();
    const std::vector<Element> settingsElements = inWindow(all, "Quillmere Settings");
    EXPECT_EQ(std::ranges::count(settingsElements, QString("page tab list"), &Element::role), 1);
    for (int index = tabs->count() - 1; index >= 0; --index) {
        const QString title = tabs->tabText(index);
        EXPECT_EQ(std::ranges::count_if(settingsElements, [&](const Element& e) {
                      return e.role == "page tab" && e.name == title;
                  }), 1) << title.toStdString();
        EXPECT_TRUE(probe.act("page tab", title, "Press")) << title.toStdString();
        settle();
        EXPECT_EQ(tabs->currentIndex(), index) << title.toStdString();
    }

    const auto chord = labelledBy(all, QString::fromStdString(shortcut_action::title(ShortcutAction::clipboardHistory)));
    ASSERT_EQ(chord.size(), 1u);
    EXPECT_EQ(chord[0].role, "label");
    EXPECT_FALSE(chord[0].name.isEmpty());
    const auto exported = labelledBy(all, "Share this setup, or use one made for you");
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].name, "Export…");
    for (const char* row : {"Search the menu bar", "Show the hidden items"})
        EXPECT_EQ(labelledBy(all, row).size(), 1u) << row;
    const auto change = labelledBy(inWindow(all, "Import Settings"),
                                   QString::fromStdString(shortcut_action::title(ShortcutAction::recordGIF)));
    ASSERT_EQ(change.size(), 1u);
    EXPECT_TRUE(change[0].name.contains(" → ")) << change[0].name.toStdString();
    expectNoValueNamedAfterItsTitle(all);
}

TEST(LiveAccessibility, WelcomeSettingsAndImportAreUsableThroughAtSpi)
{
    if (isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("dbus-daemon").isEmpty()) << "dbus-daemon is missing (scripts/setup.sh installs it)";
    ASSERT_TRUE(QFileInfo("/usr/libexec/at-spi-bus-launcher").isExecutable())
        << "at-spi2-core is missing (scripts/setup.sh installs it)";
    ASSERT_EQ(QProcess::execute("/usr/bin/python3", {"-c", "import gi; gi.require_version('Atspi', '2.0')"}), 0)
        << "python3-gi and gir1.2-atspi-2.0 are missing (scripts/setup.sh installs them)";
    const XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    QProcessEnvironment environment = server.environment();
    environment.insert(bus.environment());
    // The accessibility bus of this session, with its registry.
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    launcher.start("/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"});
    ASSERT_TRUE(launcher.waitForStarted(5000));

    QProcessEnvironment extra = bus.environment();
    extra.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    const ChildRun child = runLiveChild(server, "LiveAccessibilityChild.*", 120000, extra);
    launcher.terminate();
    if (!launcher.waitForFinished(3000))
        launcher.kill();
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere::testing

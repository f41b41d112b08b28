#include "app/base/AppLanguage.h"
#include "app/base/L.h"
#include "app/base/Shortcut.h"
#include "app/base/StandardDefaults.h"
#include "app/kit/PermissionHelp.h"
#include "app/kit/Popover.h"
#include "app/main/AppDelegate.h"
#include "app/welcome/LoginItem.h"
#include "app/welcome/WelcomeModel.h"
#include "app/welcome/WelcomeView.h"
#include "app/welcome/WelcomeWindow.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimLoginItems.h"
#include "platform/foundation/Log.h"
#include "tests/app/base/ShellFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Permissions whose answers the test sets, counting the tap probes.
struct ScriptedPermissions final : desktop::Permissions {
    bool trusted = false;
    bool tap = false;
    bool screen = false;
    mutable int tapProbes = 0;
    int screenRequests = 0;
    int prompts = 0;

    bool accessibilityTrusted() const override { return trusted; }
    bool promptForAccessibility() override
    {
        ++prompts;
        return trusted;
    }
    bool canMakeEventTap() const override
    {
        ++tapProbes;
        return tap;
    }
    bool screenRecordingPreflight() const override { return screen; }
    bool requestScreenRecording() override
    {
        ++screenRequests;
        return screen;
    }
    bool secureKeyboardEntry() const override { return false; }
};

struct WelcomeModelTest : ::testing::Test {
    ScriptedPermissions permissions;
    Clock::time_point now{};
    WelcomeModel make() { return WelcomeModel(permissions, [this] { return now; }); }
};

TEST_F(WelcomeModelTest, AccessibilityComesFromTrustOrElseFromATapProbe)
{
    struct Case {
        bool trusted, tap, expected;
        int probes;
    };
    for (const Case& c : {Case{true, false, true, 0}, Case{false, true, true, 1}, Case{false, false, false, 1}}) {
        permissions.trusted = c.trusted;
        permissions.tap = c.tap;
        permissions.tapProbes = 0;
        WelcomeModel model(permissions, [this] { return now; });
        EXPECT_EQ(model.accessibility(), c.expected);
        EXPECT_EQ(permissions.tapProbes, c.probes) << "trusted " << c.trusted;
    }
}

TEST_F(WelcomeModelTest, TheReopenHintShowsOnlyMoreThanSixSecondsAfterAskingWhileStillMissing)
{
    WelcomeModel model(permissions, [this] { return now; });
    now += 60s;
    model.refresh();
    EXPECT_FALSE(model.suggestReopen()) << "never asked";

    model.allowAccessibility();
    EXPECT_EQ(permissions.prompts, 1);
    now += 6s;
    model.refresh();
    EXPECT_FALSE(model.suggestReopen()) << "exactly 6 s";
    now += 1ms;
    model.refresh();
    EXPECT_TRUE(model.suggestReopen());

    permissions.tap = true;
    model.refresh();
    EXPECT_FALSE(model.suggestReopen());
    EXPECT_TRUE(model.accessibility());
}

TEST_F(WelcomeModelTest, EveryRefreshAnnouncesAndOneTimerRunsWhileWatching)
{
    WelcomeModel model(permissions, [this] { return now; });
    QSignalSpy changed(&model, &WelcomeModel::changed);
    model.refresh();
    model.refresh();
    EXPECT_EQ(changed.count(), 2) << "unchanged values are announced too";

    model.watch();
    model.watch();
    EXPECT_EQ(model.findChildren<QTimer*>().size(), 1u);
    model.stopWatching();
    EXPECT_FALSE(model.watching());
    EXPECT_TRUE(model.findChildren<QTimer*>().empty());
}

TEST_F(WelcomeModelTest, RequestsAnswerWhetherThePermissionIsThereAndOnlyAccessibilitySetsTheAskTime)
{
    WelcomeModel model(permissions, [this] { return now; });
    EXPECT_FALSE(model.allowScreenRecording());
    EXPECT_EQ(permissions.screenRequests, 1);
    EXPECT_FALSE(model.askedAt());
    permissions.screen = true;
    EXPECT_TRUE(model.allowScreenRecording());

    EXPECT_FALSE(model.allowAccessibility());
    EXPECT_TRUE(model.askedAt());
    permissions.tap = true;
    EXPECT_TRUE(model.allowAccessibility()) << "a tap that can be made is enough";
}

struct WelcomeViewTest : ::testing::Test {
    testing::ShellFixture shell;
    ScriptedPermissions permissions;
    Clock::time_point now{};
    void SetUp() override
    {
        desktop::SimDesktop::shared().reset();
        desktop::SimLoginItems::shared().reset();
        shell.start();
    }
    void TearDown() override { desktop::SimLoginItems::shared().reset(); }
};

TEST_F(WelcomeViewTest, TilesShowTheStoredChordTheDefaultOrNothing)
{
    Shortcut::save(shell.defaults, std::nullopt, shortcut_action::defaultsKey(ShortcutAction::captureArea));
    Shortcut::save(shell.defaults, Shortcut{8, 0x80000 | 0x100000, "c"},
                   shortcut_action::defaultsKey(ShortcutAction::captureText));
    WelcomeModel model(permissions, [this] { return now; });
    WelcomeView view(model, *shell.preferences, *shell.localization, shell.defaults, {});

    EXPECT_EQ(view.shortcutLabel(ShortcutAction::clipboardHistory)->text(), "Alt+C");
    EXPECT_EQ(view.shortcutLabel(ShortcutAction::captureArea)->text(), QString());
    EXPECT_EQ(view.shortcutLabel(ShortcutAction::recordScreen)->text(), "Ctrl+Alt+Shift+8");
    EXPECT_EQ(view.shortcutLabel(ShortcutAction::captureText)->text(), "Ctrl+Alt+C");

    AppLanguage::setChosen(*shell.preferences, AppLanguage::german);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    view.retranslate();
    EXPECT_EQ(view.shortcutLabel(ShortcutAction::recordScreen)->text(), "Strg+Alt+Umschalt+8");
    AppLanguage::setChosen(*shell.preferences, AppLanguage::english);
}

TEST_F(WelcomeViewTest, PermissionRowsFollowTheModelAndTheHintAppearsAfterAsking)
{
    permissions.screen = true;
    WelcomeModel model(permissions, [this] { return now; });
    WelcomeView view(model, *shell.preferences, *shell.localization, shell.defaults, {});
    view.show();
    EXPECT_FALSE(view.allowButton(0)->isVisible()) << "screen recording granted";
    EXPECT_TRUE(view.allowButton(1)->isVisible());
    EXPECT_FALSE(view.reopenHint()->isVisible());
    EXPECT_TRUE(model.watching());

    QTest::mouseClick(view.allowButton(1), Qt::LeftButton);
    now += 7s;
    model.refresh();
    EXPECT_TRUE(view.reopenHint()->isVisible());

    view.hide();
    EXPECT_FALSE(model.watching()) << "no refresh while the window is closed";
}

TEST_F(WelcomeViewTest, AMissingPermissionsButtonSaysWhatIsMissingAndWhatToDo)
{
    const QString explanation = "Quillmere needs an X11 session for hot keys, direct pasting and screen capture. "
                                "Choose an Xorg session when you log in.";
    const auto shownText = []() -> QString {
        Popover* popover = permission_help::shown();
        if (!popover || !popover->isVisible())
            return {};
        auto* text = qobject_cast<QLabel*>(popover->content());
        return text ? text->text() : QString();
    };
    WelcomeModel model(permissions, [this] { return now; });
    WelcomeView view(model, *shell.preferences, *shell.localization, shell.defaults, {});
    view.show();
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        const int openedBefore = int(desktop::SimDesktop::shared().openedURLs.size());
        QTest::mouseClick(view.allowButton(row), Qt::LeftButton);
        EXPECT_EQ(shownText(), explanation);
        EXPECT_EQ(int(desktop::SimDesktop::shared().openedURLs.size()), openedBefore) << "no settings page to open";
        permission_help::shown()->close();
    }
    EXPECT_EQ(permissions.screenRequests, 1);
    EXPECT_EQ(permissions.prompts, 1);

    // A request that is granted has nothing to explain.
    permissions.screen = true;
    QTest::mouseClick(view.allowButton(0), Qt::LeftButton);
    EXPECT_EQ(shownText(), QString());
}

TEST_F(WelcomeViewTest, ExtrasWriteTheirSettingsAndTheLoginItem)
{
    WelcomeModel model(permissions, [this] { return now; });
    WelcomeView view(model, *shell.preferences, *shell.localization, shell.defaults, {});
    const auto& extras = view.extraSwitches();
    ASSERT_EQ(extras.size(), 3u);
    EXPECT_EQ(extras[2]->accessibleName(), "Open at login");
    EXPECT_TRUE(extras[2]->text().isEmpty()) << "the label is hidden";

    extras[0]->click();
    extras[1]->click();
    EXPECT_TRUE(shell.preferences->menuBarManagerEnabled());
    EXPECT_TRUE(shell.preferences->monitorEnabled());
    extras[2]->click();
    EXPECT_TRUE(desktop::SimLoginItems::shared().enabled());
    EXPECT_TRUE(extras[2]->isChecked());

    logging::Capture log;
    desktop::SimLoginItems::shared().failWith("the session refused it");
    extras[2]->click();
    EXPECT_TRUE(log.contains("Login item: the session refused it"));
    EXPECT_TRUE(extras[2]->isChecked()) << "the switch shows the real state again";
}

// What a screen reader or switch control does: the switch's accessible
// toggle, which changes its state without a click.
void toggleAccessibly(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

TEST_F(WelcomeViewTest, ExtrasAnswerTheirAccessibleToggle)
{
    WelcomeModel model(permissions, [this] { return now; });
    WelcomeView view(model, *shell.preferences, *shell.localization, shell.defaults, {});
    const auto& extras = view.extraSwitches();
    const std::array<std::function<bool()>, 3> stored{
        [&] { return shell.preferences->menuBarManagerEnabled(); },
        [&] { return shell.preferences->monitorEnabled(); },
        [] { return desktop::SimLoginItems::shared().enabled(); },
    };
    const std::array<const char*, 3> names{"Hide menu bar items behind an arrow",
                                           "Show CPU, memory and network in the menu bar", "Open at login"};
    for (std::size_t i = 0; i < extras.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(extras[i])->text(QAccessible::Name), names[i]);
        toggleAccessibly(extras[i]);
        EXPECT_TRUE(stored[i]()) << "the switch's setting follows it";
        model.refresh();
        EXPECT_TRUE(extras[i]->isChecked()) << "the next refresh keeps it on";
        toggleAccessibly(extras[i]);
        EXPECT_FALSE(stored[i]());
        model.refresh();
        EXPECT_FALSE(extras[i]->isChecked());
    }
}

TEST_F(WelcomeViewTest, ChoosingALanguageRetitlesEverything)
{
    WelcomeModel model(permissions, [this] { return now; });
    WelcomeWindow window(model, *shell.preferences, *shell.localization, shell.defaults, {});
    window.show();
    ASSERT_TRUE(window.window());
    EXPECT_EQ(window.window()->windowTitle(), "Welcome to Quillmere");
    EXPECT_EQ(window.window()->size(), QSize(620, 700));

    AppLanguage::setChosen(*shell.preferences, AppLanguage::japanese);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.window()->windowTitle(), QString::fromUtf8("Quillmere へようこそ"));
    EXPECT_EQ(window.view()->startButton()->text(), QString::fromUtf8("Quillmere を使い始める"));
    EXPECT_EQ(window.view()->languageButton()->text(), QString::fromUtf8("日本語"));
    AppLanguage::setChosen(*shell.preferences, AppLanguage::english);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.view()->startButton()->text(), "Start Using Quillmere");

    QWidget* first = window.window();
    window.show();
    EXPECT_EQ(window.window(), first) << "one window, shown again";
}

TEST_F(WelcomeViewTest, TheWindowSpeaksOfThisComputerInEveryLanguage)
{
    struct Case {
        AppLanguage::Case language;
        const char* code;
        QString footnote;
        QString chord;
    };
    const Case cases[] = {
        {AppLanguage::english, "en", "Everything stays on this computer. Quillmere lives in the menu bar.",
         "Ctrl+Alt+Shift+4"},
        {AppLanguage::german, "de", "Alles bleibt auf diesem Computer. Quillmere wohnt in der Menüleiste.",
         "Strg+Alt+Umschalt+4"},
    };
    WelcomeModel model(permissions, [this] { return now; });
    WelcomeWindow window(model, *shell.preferences, *shell.localization, shell.defaults, {});
    window.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        AppLanguage::setChosen(*shell.preferences, c.language);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QStringList texts;
        for (const QLabel* label : window.window()->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(c.footnote)) << texts.join(" | ").toStdString();
        EXPECT_EQ(window.view()->shortcutLabel(ShortcutAction::captureArea)->text(), c.chord);
        if (const QByteArray folder = qgetenv("QUILLMERE_SHOTS"); !folder.isEmpty()) {
            QTest::qWait(100);
            window.window()->grab().save(QDir(QString::fromUtf8(folder)).filePath(QStringLiteral("welcome-%1.png").arg(c.code)));
        }
    }
    AppLanguage::setChosen(*shell.preferences, AppLanguage::english);
}

TEST(WelcomeDelegate, StartUsingMarksTheAppWelcomedAndClosesTheWindow)
{
    desktop::SimDesktop::shared().reset();
    Preferences::shared().setWelcomed(false);
    AppDelegate delegate;
    delegate.showWelcome();
    ASSERT_TRUE(delegate.welcomeWindow());
    QWidget* window = delegate.welcomeWindow()->window();
    ASSERT_TRUE(window->isVisible());
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(Preferences::shared().welcomed());
    EXPECT_FALSE(window->isVisible());
    Preferences::shared().setWelcomed(false);
}

} // namespace
} // namespace quillmere

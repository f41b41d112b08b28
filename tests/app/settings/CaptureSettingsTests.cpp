#include "app/kit/PermissionHelp.h"
#include "app/kit/Popover.h"
#include "app/settings/CaptureSettings.h"
#include "app/settings/PermissionRow.h"
#include "tests/app/settings/SettingsTabsFixture.h"

#include <QLabel>
#include <QPushButton>

namespace quillmere::testing {
namespace {

using CaptureSettingsTest = SettingsTabsFixture;

std::optional<bool> flag(const std::optional<PropertyValue>& value)
{
    if (!value || !value->get<bool>())
        return std::nullopt;
    return *value->get<bool>();
}

std::optional<std::int64_t> number(const std::optional<PropertyValue>& value)
{
    if (!value || !value->get<std::int64_t>())
        return std::nullopt;
    return *value->get<std::int64_t>();
}

TEST_F(CaptureSettingsTest, AFreshDomainShowsTheDefaultsAndEveryControlStoresItsKey)
{
    CaptureSettings tab(context);
    EXPECT_EQ(tab.folderLabel()->toolTip(), "~/Desktop");
    EXPECT_EQ(tab.frameRatePicker()->currentData().toInt(), 30);
    EXPECT_EQ(tab.countdownPicker()->currentText(), "3 seconds");
    EXPECT_EQ(tab.waitPicker()->currentText(), "5 seconds");
    EXPECT_FALSE(tab.microphoneSwitch()->isChecked());

    const std::vector<std::tuple<const char*, const char*, bool>> toggles{
        {"Copy to the clipboard", "capture.copy", true},
        {"Show a preview in the corner", "capture.preview", true},
        {"Open the editor right away", "capture.openEditor", false},
        {"Keep in clipboard history (searchable by its text)", "capture.history", true},
        {"Play a sound", "capture.sound", true},
        {"Hide private details (emails, phone numbers, card numbers, keys)", "capture.autoRedact", false},
        {"Put every screenshot on a background", "capture.backdropAlways", false},
        {"Save to a folder", "capture.save", false},
        {"Show the pointer", "record.cursor", true},
        {"Show clicks", "record.clicks", false},
        {"Show the keys pressed (needs Accessibility)", "record.keys", false},
        {"Record the computer's sound", "record.systemAudio", false},
        {"Record the microphone", "record.microphone", false},
        {"Show a magnifier with the colour under the pointer (C copies it)", "capture.magnifier", true}};
    for (const auto& [title, key, first] : toggles) {
        SCOPED_TRACE(key);
        QCheckBox* box = toggle(&tab, title);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->isChecked(), first);
        box->click();
        EXPECT_EQ(flag(stored(key)), !first);
    }
    choose(tab.frameRatePicker(), "60 frames a second (smoother, bigger files)");
    EXPECT_EQ(number(stored("record.fps")), 60);
    choose(tab.countdownPicker(), "None");
    EXPECT_EQ(number(stored("record.countdown")), 0);
    choose(tab.waitPicker(), "10 seconds");
    EXPECT_EQ(number(stored("capture.delay")), 10);
}

TEST_F(CaptureSettingsTest, OnlyALeadingHomeFolderBecomesATilde)
{
    const std::vector<std::tuple<const char*, const char*, const char*>> cases{
        {"/home/ann/Desktop", "/home/ann", "~/Desktop"},
        {"/home/ann", "/home/ann", "~"},
        {"/home/ann/Shots", "/home/ann/", "~/Shots"},
        {"/home/anna/Shots", "/home/ann", "/home/anna/Shots"},
        {"/srv/home/ann/x", "/home/ann", "/srv/home/ann/x"},
        {"/home/ann/a/home/ann", "/home/ann", "~/a/home/ann"},
        {"/Volumes/Shots", "/", "/Volumes/Shots"},
    };
    for (const auto& [folder, home, shown] : cases)
        EXPECT_EQ(CaptureSettings::folderText(folder, home), QString::fromUtf8(shown)) << folder;
}

TEST_F(CaptureSettingsTest, AMicrophoneTheRecorderCannotTakeIsShownOffAndNeverStored)
{
    prefs.setRecordMicrophone(true);
    context.recorderTakesMicrophone = [] { return false; };
    CaptureSettings tab(context);
    QCheckBox* box = tab.microphoneSwitch();
    EXPECT_EQ(box->text(), "Record the microphone") << "no system version to name here";
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    prefs.setRecordMicrophone(false);
    prefs.setRecordMicrophone(true);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(CaptureSettingsTest, ThePermissionRowFollowsThePreflightAtEachActivation)
{
    sim().permissions.screenRecording = false;
    CaptureSettings tab(context);
    EXPECT_FALSE(tab.permissionRow()->allowed());
    EXPECT_TRUE(tab.permissionNote()->isVisibleTo(&tab));
    EXPECT_EQ(tab.permissionNote()->text(), "Changed the session? Quillmere checks again after it reopens.");
    tab.show();
    tab.permissionRow()->allowButton()->click();
    EXPECT_EQ(sim().screenRecordingRequests, 1);
    // No settings page to open: the button says what is missing and what to do.
    EXPECT_TRUE(sim().openedURLs.empty());
    Popover* shown = permission_help::shown();
    ASSERT_TRUE(shown && shown->isVisible());
    EXPECT_EQ(qobject_cast<QLabel*>(shown->content())->text(),
              "Quillmere needs an X11 session for hot keys, direct pasting and screen capture. "
              "Choose an Xorg session when you log in.");
    shown->close();

    sim().permissions.screenRecording = true;
    sim().makeFront(sim().addApplication("Settings", "org.example.Settings"));
    sim().makeFront(sim().selfPid());
    EXPECT_TRUE(tab.permissionRow()->allowed());
    EXPECT_FALSE(tab.permissionNote()->isVisibleTo(&tab));
}

TEST_F(CaptureSettingsTest, AChosenFolderIsShownAndStoredAndACancelKeepsTheOld)
{
    const auto shots = homePath() / "Shots";
    std::filesystem::create_directories(shots);
    CaptureSettings tab(context);
    {
        ModalScript script;
        script.then(ModalScript::cancelling());
        answered(script, [&] { tab.chooseButton()->click(); });
    }
    EXPECT_EQ(tab.folderLabel()->toolTip(), "~/Desktop");
    ModalScript script;
    script.then(ModalScript::choosing(shots));
    answered(script, [&] { tab.chooseButton()->click(); });
    EXPECT_EQ(tab.folderLabel()->toolTip(), "~/Shots");
    const auto folder = stored("capture.folder");
    ASSERT_TRUE(folder && folder->get<std::string>());
    EXPECT_EQ(*folder->get<std::string>(), shots.string());
}

} // namespace
} // namespace quillmere::testing

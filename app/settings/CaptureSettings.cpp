#include "app/settings/CaptureSettings.h"

#include "app/base/Preferences.h"
#include "app/kit/PermissionHelp.h"
#include "app/settings/Activation.h"
#include "app/settings/PermissionRow.h"
#include "app/settings/SettingsBindings.h"
#include "app/settings/SettingsContext.h"
#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsPanels.h"
#include "app/watermark/WatermarkSettings.h"
#include "platform/desktop/Permissions.h"
#include "platform/foundation/Paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quillmere {

using SettingsBindings::bindChoice;
using SettingsBindings::bindToggle;
using SettingsBindings::labelledRow;

namespace {

// One line, shortened in the middle when it does not fit; the whole text
// stays in its tooltip.
class MiddleElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    void setFullText(const QString& text)
    {
        full_ = text;
        setToolTip(text);
        setAccessibleName(text);
        elide();
    }

    QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(full_) + 4, QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide() { setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, std::max(width(), 40))); }

    QString full_;
};

} // namespace

QString CaptureSettings::folderText(const std::filesystem::path& folder, const std::filesystem::path& home)
{
    const std::string path = folder.string();
    std::string root = home.string();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (root.empty() || root == "/" || !path.starts_with(root))
        return QString::fromStdString(path);
    const std::string rest = path.substr(root.size());
    // Only the whole home folder: /home/anna is not inside /home/ann.
    if (!rest.empty() && rest.front() != '/')
        return QString::fromStdString(path);
    return QString::fromStdString("~" + rest);
}

CaptureSettings::CaptureSettings(const SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    SettingsForm* form = SettingsForm::filling(this);
    Preferences& prefs = context.preferences;

    FormSection* permission = form->addSection();
    permission_ = new PermissionRow(context, context.text("Screen recording permission"), [this] {
        if (!desktop::Permissions::shared().requestScreenRecording())
            permission_help::explain(permission_->allowButton(), context_.localization);
    });
    permission->addWidget(permission_);
    permissionNote_ = permission->addCaption(context.text("Already turned on? macOS applies it after Quillmere reopens."));
    readPermission();
    whenAppBecomesActive(this, [this] { readPermission(); });

    FormSection* after = form->addSection(context.text("After a capture"));
    bindToggle(after->addToggle(context.text("Copy to the clipboard")), prefs, &Preferences::captureCopy,
        &Preferences::setCaptureCopy, &Preferences::captureCopyChanged);
    bindToggle(after->addToggle(context.text("Show a preview in the corner")), prefs, &Preferences::capturePreview,
        &Preferences::setCapturePreview, &Preferences::capturePreviewChanged);
    bindToggle(after->addToggle(context.text("Open the editor right away"),
                   context.text("Instead of the thumbnail, every screenshot opens in the annotation editor")),
        prefs, &Preferences::captureOpenEditor, &Preferences::setCaptureOpenEditor,
        &Preferences::captureOpenEditorChanged);
    bindToggle(after->addToggle(context.text("Keep in clipboard history (searchable by its text)")), prefs,
        &Preferences::captureToHistory, &Preferences::setCaptureToHistory, &Preferences::captureToHistoryChanged);
    bindToggle(after->addToggle(context.text("Play a sound")), prefs, &Preferences::captureSound,
        &Preferences::setCaptureSound, &Preferences::captureSoundChanged);
    bindToggle(after->addToggle(context.text("Hide private details (emails, phone numbers, card numbers, keys)"),
                   context.text("Finds them with on-device text recognition and pixelates them before the screenshot "
                                "goes anywhere")),
        prefs, &Preferences::autoRedact, &Preferences::setAutoRedact, &Preferences::autoRedactChanged);
    bindToggle(after->addToggle(context.text("Put every screenshot on a background"),
                   context.text("The background, padding, corners and shadow last chosen under Background in the "
                                "editor")),
        prefs, &Preferences::backdropAlways, &Preferences::setBackdropAlways, &Preferences::backdropAlwaysChanged);
    bindToggle(after->addToggle(context.text("Save to a folder")), prefs, &Preferences::captureSave,
        &Preferences::setCaptureSave, &Preferences::captureSaveChanged);
    auto* folder = new MiddleElidedLabel;
    FormText::setTone(folder, FormTone::secondary);
    folder_ = folder;
    choose_ = new QPushButton(context.text("Choose…"));
    auto* folderRow = labelledRow(after, context.text("Folder"), {folder_, choose_});
    // The path takes the room the row has left.
    static_cast<QBoxLayout*>(folderRow->layout())->setStretchFactor(folder_, 1);
    after->addWidget(folderRow);
    connect(choose_, &QPushButton::clicked, this, &CaptureSettings::chooseFolder);
    connect(&prefs, &Preferences::captureFolderChanged, this, &CaptureSettings::showFolder, Qt::QueuedConnection);
    showFolder();

    form->addPart(new WatermarkSettings(prefs));

    FormSection* recording = form->addSection(context.text("Recording"));
    fps_ = new QComboBox;
    fps_->addItem(context.text("30 frames a second"), 30);
    fps_->addItem(context.text("60 frames a second (smoother, bigger files)"), 60);
    recording->addWidget(labelledRow(recording, context.text("Frame rate"), {fps_}));
    bindChoice(fps_, prefs, &Preferences::recordFPS, &Preferences::setRecordFPS, &Preferences::recordFPSChanged);
    bindToggle(recording->addToggle(context.text("Show the pointer")), prefs, &Preferences::recordCursor,
        &Preferences::setRecordCursor, &Preferences::recordCursorChanged);
    bindToggle(recording->addToggle(context.text("Show clicks")), prefs, &Preferences::recordShowClicks,
        &Preferences::setRecordShowClicks, &Preferences::recordShowClicksChanged);
    bindToggle(recording->addToggle(context.text("Show the keys pressed (needs Accessibility)"),
                   context.text("Shortcuts and typing appear at the bottom of the recording; never in password fields")),
        prefs, &Preferences::recordShowKeys, &Preferences::setRecordShowKeys, &Preferences::recordShowKeysChanged);
    bindToggle(recording->addToggle(context.text("Record the Mac's sound")), prefs, &Preferences::recordSystemAudio,
        &Preferences::setRecordSystemAudio, &Preferences::recordSystemAudioChanged);
    if (context.recorderTakesMicrophone && context.recorderTakesMicrophone()) {
        microphone_ = recording->addToggle(context.text("Record the microphone"));
        bindToggle(microphone_, prefs, &Preferences::recordMicrophone, &Preferences::setRecordMicrophone,
            &Preferences::recordMicrophoneChanged);
    } else {
        // Shown off and never stored: the recorder cannot take it here.
        microphone_ = recording->addToggle(context.text("Record the microphone (macOS 15 or later)"));
        microphone_->setChecked(false);
        microphone_->setEnabled(false);
    }
    countdown_ = new QComboBox;
    countdown_->addItem(context.text("None"), 0);
    countdown_->addItem(context.text("3 seconds"), 3);
    countdown_->addItem(context.text("5 seconds"), 5);
    recording->addWidget(labelledRow(recording, context.text("Countdown"), {countdown_}));
    bindChoice(countdown_, prefs, &Preferences::recordCountdown, &Preferences::setRecordCountdown,
        &Preferences::recordCountdownChanged);
    recording->addCaption(context.text("Recordings are saved as MP4 or GIF in the folder above. Press the record "
                                       "shortcut again to stop."));

    FormSection* delay = form->addSection(context.text("Capture After Delay"));
    wait_ = new QComboBox;
    for (const int seconds : {3, 5, 10})
        wait_->addItem(context.text("%d seconds", seconds), seconds);
    delay->addWidget(labelledRow(delay, context.text("Wait"), {wait_}));
    bindChoice(wait_, prefs, &Preferences::captureDelay, &Preferences::setCaptureDelay,
        &Preferences::captureDelayChanged);
    delay->addCaption(context.text("Open a menu or hover over something while it counts down; the screen freezes when "
                                   "time is up, menu and all."));

    FormSection* selecting = form->addSection(context.text("While selecting"));
    bindToggle(selecting->addToggle(context.text("Show a magnifier with the colour under the pointer (C copies it)")),
        prefs, &Preferences::captureMagnifier, &Preferences::setCaptureMagnifier,
        &Preferences::captureMagnifierChanged);
    QLabel* gestures = selecting->addCaption(context.text("Drag to select an area; hold Shift for a square. Click "
                                                          "without dragging for the whole screen. Space switches "
                                                          "between an area and a window. Esc cancels."));
    QFont callout = gestures->font();
    // The callout size: a step above the captions.
    callout.setPointSizeF(callout.pointSizeF() + 1);
    gestures->setFont(callout);
}

void CaptureSettings::readPermission()
{
    const bool allowed = desktop::Permissions::shared().screenRecordingPreflight();
    permission_->setAllowed(allowed);
    permissionNote_->setVisible(!allowed);
}

void CaptureSettings::showFolder()
{
    const auto home = paths::home().value_or(std::filesystem::path());
    static_cast<MiddleElidedLabel*>(folder_)->setFullText(folderText(context_.preferences.captureFolder(), home));
}

void CaptureSettings::chooseFolder()
{
    if (const auto chosen = SettingsPanels::chooseCaptureFolder(context_.preferences.captureFolder()))
        context_.preferences.chooseCaptureFolder(*chosen);
}

} // namespace quillmere

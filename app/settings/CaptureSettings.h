#pragma once

#include <QString>
#include <QWidget>

#include <filesystem>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quillmere {

class PermissionRow;
struct SettingsContext;

// The "Capture" tab: the screen recording permission, what happens after a
// capture, the folder, the watermark, recording, the delayed capture and
// the selection's magnifier.
class CaptureSettings : public QWidget {
    Q_OBJECT

public:
    CaptureSettings(const SettingsContext& context, QWidget* parent = nullptr);

    // The folder as shown: a leading home folder, followed by "/" or the
    // end, as "~".
    static QString folderText(const std::filesystem::path& folder, const std::filesystem::path& home);

    // Lets the user pick the capture folder; a cancel changes nothing.
    void chooseFolder();

    PermissionRow* permissionRow() const { return permission_; }
    QLabel* permissionNote() const { return permissionNote_; }
    QLabel* folderLabel() const { return folder_; }
    QPushButton* chooseButton() const { return choose_; }
    QCheckBox* microphoneSwitch() const { return microphone_; }
    QComboBox* frameRatePicker() const { return fps_; }
    QComboBox* countdownPicker() const { return countdown_; }
    QComboBox* waitPicker() const { return wait_; }

private:
    void readPermission();
    void showFolder();

    const SettingsContext& context_;
    PermissionRow* permission_;
    QLabel* permissionNote_;
    QLabel* folder_;
    QPushButton* choose_;
    QCheckBox* microphone_;
    QComboBox* fps_;
    QComboBox* countdown_;
    QComboBox* wait_;
};

} // namespace quillmere

#pragma once

#include "app/base/ShortcutAction.h"

#include <QWidget>

#include <map>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quillmere {

class PermissionRow;
struct SettingsContext;

// The "General" tab: language, starting at login, the hot keys, settings
// files and direct pasting with the Accessibility permission it needs.
class GeneralSettings : public QWidget {
    Q_OBJECT

public:
    GeneralSettings(const SettingsContext& context, QWidget* parent = nullptr);

    QCheckBox* loginSwitch() const { return login_; }
    QLabel* chordLabel(ShortcutAction action) const { return rows_.at(action).chord; }
    QPushButton* changeButton(ShortcutAction action) const { return rows_.at(action).change; }
    QWidget* undoRow() const { return undoRow_; }
    QLabel* undoTitle() const { return undoTitle_; }
    QCheckBox* pasteSwitch() const { return paste_; }
    PermissionRow* permissionRow() const { return permission_; }
    QLabel* permissionNote() const { return permissionNote_; }

private:
    struct ShortcutRow {
        QLabel* chord = nullptr;
        QPushButton* change = nullptr;
    };

    void loginChanged(bool on);
    QString storedChordText(ShortcutAction action) const;
    void showChord(ShortcutAction action);
    void showUndo();
    void showPasting(bool on);
    void readTrust();

    const SettingsContext& context_;
    QCheckBox* login_;
    std::map<ShortcutAction, ShortcutRow> rows_;
    // Texts of chords recorded here, until a settings file replaces them.
    std::map<ShortcutAction, QString> shortcutLabels_;
    QWidget* undoRow_;
    QLabel* undoTitle_;
    QCheckBox* paste_;
    PermissionRow* permission_;
    QLabel* permissionNote_;
};

} // namespace quillmere

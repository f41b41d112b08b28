#pragma once

#include "app/settings/FolderStatus.h"
#include "core/settingsfile/ConfigImport.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace quillmere {

class FormSection;
class SettingsForm;

// One import as the window shows it: the plan the user changes, and what
// stays fixed while the window is open.
class ConfigImportModel : public QObject {
    Q_OBJECT

public:
    ConfigImportModel(ConfigImport plan, QString name, FolderStatus folder, QObject* parent = nullptr);

    ConfigImport plan;
    const QString name;
    const FolderStatus folder;
    // The groups listed, fixed when the window opens.
    const std::vector<ConfigGroup> offered;

    // Call after changing `plan`.
    void publish() { emit changed(); }

signals:
    void changed();
};

// The import window's content: what the file would change, group by group,
// with the choices the plan offers; "Cancel" and "Import".
class ConfigImportView : public QWidget {
    Q_OBJECT

public:
    // Owns nothing of the model; `apply` imports, `cancel` closes.
    ConfigImportView(ConfigImportModel* model, std::function<void()> cancel, std::function<void()> apply,
                     QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* importButton() const { return import_; }
    QLabel* warning() const { return warning_; }

    // The text of a hot-key conflict.
    static QString conflictText(const ConfigImport::ShortcutConflict& conflict);

private:
    void render();
    void details(FormSection* section, ConfigGroup group);
    void settingsCount(FormSection* section, ConfigGroup group);
    void presetRow(FormSection* section, std::size_t index);

    ConfigImportModel* model_;
    std::function<void()> cancel_callback_;
    std::function<void()> apply_callback_;
    QLabel* title_;
    QLabel* author_;
    QLabel* summary_;
    QLabel* hint_;
    SettingsForm* form_;
    QLabel* warning_;
    QPushButton* cancel_;
    QPushButton* import_;
};

} // namespace quillmere

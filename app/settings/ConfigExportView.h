#pragma once

#include "core/settingsfile/ConfigPack.h"

#include <QWidget>

#include <functional>
#include <map>
#include <set>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillmere {

class FormSection;

// What an export is made of, as the user chooses it.
struct ConfigExportModel {
    std::set<ConfigGroup> groups; // every offered group but snippets
    QString name;
    QString summary;
    QString author;

    ConfigExportModel();
    // The file's description from the texts, cut to their lengths.
    ConfigPack::Info info() const;
};

// The export window's content: the groups to include, three optional
// texts, "Cancel" and "Export…". It hands the choice to `exporter` and
// closes through `close` once a file was written.
class ConfigExportView : public QWidget {
    Q_OBJECT

public:
    using Exporter = std::function<bool(const std::set<ConfigGroup>&, const ConfigPack::Info&)>;

    ConfigExportView(Exporter exporter, std::function<void()> close, QWidget* parent = nullptr);

    const ConfigExportModel& model() const { return model_; }
    QCheckBox* toggle(ConfigGroup group) const { return toggles_.at(group); }
    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* summaryField() const { return summary_; }
    QLineEdit* authorField() const { return author_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* exportButton() const { return export_; }

private:
    void retitle();
    void refresh();
    void runExport();

    ConfigExportModel model_;
    Exporter exporter_;
    std::function<void()> close_;
    std::map<ConfigGroup, QCheckBox*> toggles_;
    FormSection* include_;
    FormSection* about_;
    QLabel* note_;
    QLabel* nameTitle_;
    QLabel* summaryTitle_;
    QLabel* authorTitle_;
    QLineEdit* name_;
    QPlainTextEdit* summary_;
    QLineEdit* author_;
    QPushButton* cancel_;
    QPushButton* export_;
};

} // namespace quillmere

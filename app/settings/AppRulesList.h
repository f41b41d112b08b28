#pragma once

#include <QWidget>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;

namespace quillmere {

struct SettingsContext;

// The applications that have a recording rule, by name, each with its rule,
// and the buttons that add and remove them.
class AppRulesList : public QWidget {
    Q_OBJECT

public:
    AppRulesList(const SettingsContext& context, QWidget* parent = nullptr);

    // The identifiers in list order: by name, case-insensitively in the
    // interface's collation; equal names keep the map's order.
    std::vector<std::string> sortedApps() const;
    // Adds these desktop entries with "Never record"; entries already
    // listed keep their rule, bad ones are skipped.
    void addEntries(const std::vector<std::filesystem::path>& files);
    // Shows the panel, then adds what was chosen.
    void addApp();
    void removeSelected();

    const std::optional<std::string>& selectedApp() const { return selected_; }
    QListWidget* list() const { return list_; }
    QComboBox* rulePicker(const std::string& identifier) const;
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }

    // Where the panel starts: the first applications folder of the system's
    // data folders.
    static std::filesystem::path applicationsFolder();

private:
    void rulesChanged();
    void rebuild();

    const SettingsContext& context_;
    QListWidget* list_;
    QPushButton* add_;
    QPushButton* remove_;
    std::optional<std::string> selected_;
    std::vector<std::string> shown_;
};

} // namespace quillmere

#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace quillmere {

struct SettingsContext;

// The "Menu Bar" tab: hiding other applications' menu bar items, when they
// show, the applications in front of which they always show, and the two
// menu bar hot keys.
class MenuBarSettings : public QWidget {
    Q_OBJECT

public:
    MenuBarSettings(const SettingsContext& context, QWidget* parent = nullptr);

    // The running regular applications not listed yet, by display name
    // (case-insensitive, stable); each identifier once.
    std::vector<std::string> runningApps() const;

    QWidget* whenSection() const { return when_; }
    QWidget* appsSection() const { return apps_; }
    QComboBox* addPicker() const { return adding_; }
    // One per listed application, in stored order.
    const std::vector<QWidget*>& appRows() const { return appRows_; }
    QLabel* searchShortcut() const { return search_; }
    QLabel* hiddenShortcut() const { return hidden_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showEnabled(bool on);
    void showApps();
    void showShortcuts();
    void add(const QString& identifier);
    void remove(const QString& identifier);

    const SettingsContext& context_;
    QWidget* when_;
    QWidget* apps_;
    QVBoxLayout* appRowsLayout_;
    std::vector<QWidget*> appRows_;
    QComboBox* adding_;
    QLabel* search_;
    QLabel* hidden_;
};

} // namespace quillmere

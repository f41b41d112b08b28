#pragma once

#include <QIcon>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <vector>

class QButtonGroup;
class QHBoxLayout;
class QStackedWidget;

namespace quillmere {

// One tab of the settings window: a symbol above its title. Assistive tools
// see it as a page tab that is selected while its page shows.
class SettingsTabButton : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;
};

// The row of tabs, seen by assistive tools as a tab list.
class SettingsTabRow : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// The settings window's tabs: a row of buttons, each a symbol above its
// title, over the page of the chosen one. The row stays narrow enough for
// long titles in every language.
class SettingsTabs : public QWidget {
    Q_OBJECT

public:
    explicit SettingsTabs(QWidget* parent = nullptr);

    void addTab(QWidget* page, const QIcon& icon, const QString& title);

    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget* widget(int index) const;
    QString tabText(int index) const;
    QIcon tabIcon(int index) const;
    QToolButton* tabButton(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    QWidget* tabRow() const { return row_; }

private:
    SettingsTabRow* row_;
    QHBoxLayout* bar_;
    QButtonGroup* group_;
    QStackedWidget* pages_;
    std::vector<QToolButton*> buttons_;
};

} // namespace quillmere

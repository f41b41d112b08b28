#pragma once

#include "app/base/ShortcutAction.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace quillmere {

class Localization;
class Preferences;
class UserDefaults;
class WelcomeModel;

// The text a tile shows for an action's hot key: the stored chord, the
// default one when nothing is stored, nothing when the hot key is off.
QString welcomeShortcutText(const UserDefaults& defaults, ShortcutAction action, Localization& localization);

// The Welcome window's content: greeting, the four main tools with their
// hot keys, the two permissions, three extras, the language and the start
// button. It watches the model while it is on screen.
class WelcomeView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> done;
        std::function<void()> reopen;
    };

    WelcomeView(WelcomeModel& model, Preferences& preferences, Localization& localization, UserDefaults& defaults,
                Actions actions, QWidget* parent = nullptr);

    // Redoes every text in the current language.
    void retranslate();

    // For tests and accessibility checks.
    QPushButton* startButton() const { return start_; }
    QCheckBox* loginSwitch() const { return extras_.at(2); }
    const std::vector<QCheckBox*>& extraSwitches() const { return extras_; }
    QWidget* reopenHint() const { return reopenHint_; }
    QLabel* shortcutLabel(ShortcutAction action) const;
    QAbstractButton* allowButton(int permission) const;
    QToolButton* languageButton() const { return language_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Tile {
        ShortcutAction action;
        QLabel* title;
        QLabel* shortcut;
        QLabel* description;
    };
    struct PermissionRow {
        QLabel* symbol;
        QLabel* title;
        QLabel* text;
        QLabel* allowed;
        QPushButton* allow;
    };

    QWidget* makeHeader();
    QWidget* makeSection(QLabel*& title, QWidget* content);
    QWidget* makeTiles();
    QWidget* makePermissions();
    QWidget* makeExtras();
    QWidget* makeBottomRow();
    void render();
    void fitHeight();
    QString localized(std::string_view key) const;
    void renderPermission(PermissionRow& row, bool granted);

    WelcomeModel& model_;
    Preferences& preferences_;
    Localization& localization_;
    UserDefaults& defaults_;
    Actions actions_;

    QLabel* greeting_ = nullptr;
    QLabel* tagline_ = nullptr;
    std::vector<QLabel*> sectionTitles_;
    std::vector<Tile> tiles_;
    std::vector<PermissionRow> permissions_;
    QWidget* reopenHint_ = nullptr;
    QLabel* reopenText_ = nullptr;
    QPushButton* reopenButton_ = nullptr;
    std::vector<QLabel*> extraTitles_;
    std::vector<QCheckBox*> extras_;
    QToolButton* language_ = nullptr;
    QLabel* footnote_ = nullptr;
    QPushButton* start_ = nullptr;
};

} // namespace quillmere

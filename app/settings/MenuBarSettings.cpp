#include "app/settings/MenuBarSettings.h"

#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/base/ShortcutText.h"
#include "app/settings/ConfigPacks.h"
#include "app/settings/InstalledApps.h"
#include "app/settings/SettingsBindings.h"
#include "app/settings/SettingsContext.h"
#include "app/settings/SettingsForm.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmere {

using SettingsBindings::bindChoice;
using SettingsBindings::bindToggle;
using SettingsBindings::labelledRow;

namespace {

constexpr int kIconPoints = 18;

} // namespace

MenuBarSettings::MenuBarSettings(const SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    SettingsForm* form = SettingsForm::filling(this);
    Preferences& prefs = context.preferences;

    FormSection* first = form->addSection();
    bindToggle(first->addToggle(context.text("Hide menu bar items")), prefs, &Preferences::menuBarManagerEnabled,
        &Preferences::setMenuBarManagerEnabled, &Preferences::menuBarManagerEnabledChanged);
    first->addCaption(context.text("Adds an arrow (‹) and a thin divider (│). Hold ⌘ and drag icons left of the divider; "
                                   "the arrow hides and shows them."));

    FormSection* when = form->addSection(context.text("When to show them"));
    when_ = when;
    auto* autoHide = new QComboBox;
    autoHide->addItem(context.text("After 5 seconds"), 5);
    autoHide->addItem(context.text("After 10 seconds"), 10);
    autoHide->addItem(context.text("After 30 seconds"), 30);
    autoHide->addItem(context.text("Only when I click the arrow"), 0);
    when->addWidget(labelledRow(when, context.text("Hide again"), {autoHide}));
    bindChoice(autoHide, prefs, &Preferences::menuBarAutoHideSeconds, &Preferences::setMenuBarAutoHideSeconds,
        &Preferences::menuBarAutoHideSecondsChanged);
    bindToggle(when->addToggle(context.text("Show them while the pointer rests on the menu bar")), prefs,
        &Preferences::menuBarRevealOnHover, &Preferences::setMenuBarRevealOnHover,
        &Preferences::menuBarRevealOnHoverChanged);
    QCheckBox* onChange = when->addToggle(context.text("Show them for a moment when one changes (needs Accessibility)"));
    FormSection::setHelp(onChange, context.text("For example when a sync app starts syncing or a VPN disconnects"));
    bindToggle(onChange, prefs, &Preferences::menuBarRevealOnChange, &Preferences::setMenuBarRevealOnChange,
        &Preferences::menuBarRevealOnChangeChanged);
    bindToggle(when->addToggle(context.text("Always-hidden section (⌥-click the arrow to see it)")), prefs,
        &Preferences::menuBarAlwaysHidden, &Preferences::setMenuBarAlwaysHidden,
        &Preferences::menuBarAlwaysHiddenChanged);
    bindToggle(when->addToggle(context.text("Clicking the arrow shows them in a panel, with names (1–9 open one)")),
        prefs, &Preferences::menuBarHiddenPanel, &Preferences::setMenuBarHiddenPanel,
        &Preferences::menuBarHiddenPanelChanged);

    FormSection* apps = form->addSection(context.text("Show them while these apps are in front"));
    apps_ = apps;
    auto* rows = new QWidget(apps);
    appRowsLayout_ = new QVBoxLayout(rows);
    appRowsLayout_->setContentsMargins(0, 0, 0, 0);
    apps->addWidget(rows);
    adding_ = new QComboBox;
    apps->addWidget(labelledRow(apps, context.text("Add an app"), {adding_}));
    connect(adding_, &QComboBox::activated, this, [this](int row) { add(adding_->itemData(row).toString()); });
    connect(&prefs, &Preferences::menuBarRevealAppsChanged, this, &MenuBarSettings::showApps, Qt::QueuedConnection);
    showApps();

    FormSection* keys = form->addSection();
    search_ = new QLabel;
    FormText::setTone(search_, FormTone::secondary);
    keys->addWidget(labelledRow(keys, context.text("Search the menu bar"), {search_}));
    keys->addCaption(context.text("Finds any item by name, also hidden ones and ones behind the camera notch, and clicks "
                                  "it (needs Accessibility)."));
    hidden_ = new QLabel;
    FormText::setTone(hidden_, FormTone::secondary);
    keys->addWidget(labelledRow(keys, context.text("Show the hidden items"), {hidden_}));
    connect(&context.packs, &ConfigPacks::changed, this, &MenuBarSettings::showShortcuts);
    showShortcuts();

    connect(&prefs, &Preferences::menuBarManagerEnabledChanged, this, &MenuBarSettings::showEnabled);
    showEnabled(prefs.menuBarManagerEnabled());
}

void MenuBarSettings::showEvent(QShowEvent* event)
{
    // Running applications and hot keys change unannounced: read them again.
    showApps();
    showShortcuts();
    QWidget::showEvent(event);
}

void MenuBarSettings::showEnabled(bool on)
{
    // Dimmed, still showing the stored values.
    when_->setEnabled(on);
    apps_->setEnabled(on);
}

std::vector<std::string> MenuBarSettings::runningApps() const
{
    const QStringList& listed = context_.preferences.menuBarRevealApps();
    std::vector<std::string> candidates;
    for (const auto& app : desktop::Workspace::shared().runningApplications()) {
        if (app.activationPolicy != desktop::ActivationPolicy::regular || app.bundleIdentifier.empty())
            continue;
        // One choice per application, however many instances run.
        const bool skipped = listed.contains(QString::fromStdString(app.bundleIdentifier))
            || std::find(candidates.begin(), candidates.end(), app.bundleIdentifier) != candidates.end();
        if (!skipped)
            candidates.push_back(app.bundleIdentifier);
    }
    return InstalledApps::sortedByName(std::move(candidates),
        QString::fromStdString(context_.localization.currentLanguage()));
}

void MenuBarSettings::showApps()
{
    for (QWidget* row : appRows_)
        row->deleteLater();
    appRows_.clear();
    for (const QString& identifier : context_.preferences.menuBarRevealApps()) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        const QIcon icon = InstalledApps::icon(identifier.toStdString());
        if (!icon.isNull()) {
            auto* picture = new QLabel(row);
            picture->setPixmap(icon.pixmap(kIconPoints, kIconPoints));
            line->addWidget(picture);
        }
        const QString name = InstalledApps::displayName(identifier.toStdString());
        line->addWidget(new QLabel(name, row));
        line->addStretch(1);
        auto* remove = new QPushButton(desktop::systemSymbol("minus.circle"), QString(), row);
        remove->setFlat(true);
        remove->setAccessibleName(context_.text("Remove") + QStringLiteral(" ") + name);
        connect(remove, &QPushButton::clicked, this, [this, identifier] { this->remove(identifier); });
        line->addWidget(remove);
        appRowsLayout_->addWidget(row);
        appRows_.push_back(row);
    }
    const QSignalBlocker quiet(adding_);
    adding_->clear();
    adding_->addItem(context_.text("Choose…"), QString());
    for (const std::string& identifier : runningApps())
        adding_->addItem(InstalledApps::displayName(identifier), QString::fromStdString(identifier));
    adding_->setCurrentIndex(0);
}

void MenuBarSettings::add(const QString& identifier)
{
    QStringList listed = context_.preferences.menuBarRevealApps();
    if (!identifier.isEmpty() && !listed.contains(identifier)) {
        listed.append(identifier);
        context_.preferences.setMenuBarRevealApps(listed);
    }
    const QSignalBlocker quiet(adding_);
    adding_->setCurrentIndex(0);
}

void MenuBarSettings::remove(const QString& identifier)
{
    QStringList listed = context_.preferences.menuBarRevealApps();
    listed.removeAll(identifier);
    context_.preferences.setMenuBarRevealApps(listed);
}

void MenuBarSettings::showShortcuts()
{
    const QString removed = QStringLiteral("—");
    search_->setText(chordText(context_.defaults, ShortcutAction::searchMenuBar, removed, context_.localization));
    hidden_->setText(chordText(context_.defaults, ShortcutAction::hiddenMenuBarItems, removed, context_.localization));
}

} // namespace quillmere

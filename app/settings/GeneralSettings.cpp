#include "app/settings/GeneralSettings.h"

#include "app/base/LanguagePicker.h"
#include "app/base/ShortcutCenter.h"
#include "app/base/ShortcutText.h"
#include "app/clipboard/Paster.h"
#include "app/settings/Activation.h"
#include "app/settings/ConfigPacks.h"
#include "app/settings/PermissionRow.h"
#include "app/settings/SettingsBindings.h"
#include "app/settings/SettingsContext.h"
#include "app/settings/SettingsForm.h"
#include "platform/desktop/LoginItems.h"
#include "platform/desktop/Permissions.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quillmere {

using SettingsBindings::labelledRow;

GeneralSettings::GeneralSettings(const SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    SettingsForm* form = SettingsForm::filling(this);

    FormSection* first = form->addSection();
    first->addWidget(new LanguagePicker(context.preferences, first));
    login_ = first->addToggle(context.text("Open Quillmere at login"));
    login_->setChecked(desktop::LoginItems::shared().enabled());
    connect(login_, &QCheckBox::toggled, this, &GeneralSettings::loginChanged);

    FormSection* keys = form->addSection(context.text("Shortcuts"));
    for (const ShortcutAction action : shortcut_action::available()) {
        ShortcutRow row;
        row.chord = new QLabel;
        FormText::setTone(row.chord, FormTone::secondary);
        row.change = new QPushButton(context.text("Change…"));
        const QString title = context.text(std::string(shortcut_action::englishTitle(action)).c_str());
        // Its own title names it; which hot key it changes is its description.
        row.change->setAccessibleDescription(title);
        connect(row.change, &QPushButton::clicked, this, [this, action] {
            QPointer<GeneralSettings> self(this);
            context_.shortcuts.record(action, [self, action] {
                // What is stored now, whatever the recording ended with.
                if (!self)
                    return;
                self->shortcutLabels_[action] = self->storedChordText(action);
                self->showChord(action);
            });
        });
        keys->addWidget(labelledRow(keys, title, {row.chord, row.change}));
        rows_[action] = row;
        showChord(action);
    }

    FormSection* files = form->addSection(context.text("Settings file"));
    auto* exportButton = new QPushButton(context.text("Export…"));
    auto* importButton = new QPushButton(context.text("Import…"));
    connect(exportButton, &QPushButton::clicked, this, [this] { context_.packs.showExport(); });
    connect(importButton, &QPushButton::clicked, this, [this] { context_.packs.chooseAndImport(); });
    files->addWidget(labelledRow(files, context.text("Share this setup, or use one made for you"),
        {exportButton, importButton}));
    auto* undoButton = new QPushButton(context.text("Undo Import"));
    connect(undoButton, &QPushButton::clicked, this, [this] { context_.packs.undo(); });
    undoRow_ = labelledRow(files, QString(), {undoButton}, &undoTitle_);
    files->addWidget(undoRow_);
    connect(&context.packs, &ConfigPacks::undoNameChanged, this, &GeneralSettings::showUndo);
    connect(&context.packs, &ConfigPacks::changed, this, [this] {
        shortcutLabels_.clear();
        for (const ShortcutAction action : shortcut_action::available())
            showChord(action);
    });
    showUndo();

    FormSection* pasting = form->addSection(context.text("Pasting"));
    paste_ = pasting->addToggle(context.text("Paste into the front app when picking an item"));
    SettingsBindings::bindToggle(paste_, context.preferences, &Preferences::pasteDirectly,
        &Preferences::setPasteDirectly, &Preferences::pasteDirectlyChanged);
    permission_ = new PermissionRow(context, context.text("Accessibility permission"),
        [this] { Paster::requestPermission(permission_->allowButton()); });
    permission_->reopenButton()->setToolTip(context.text("Already turned on? macOS applies it after Quillmere reopens."));
    pasting->addWidget(permission_);
    permissionNote_ = pasting->addCaption(
        context.text("Without it, picking an item only copies it and you press ⌘V yourself."));
    connect(&context.preferences, &Preferences::pasteDirectlyChanged, this, &GeneralSettings::showPasting);
    readTrust();
    showPasting(context.preferences.pasteDirectly());
    whenAppBecomesActive(this, [this] { readTrust(); });
}

void GeneralSettings::loginChanged(bool on)
{
    auto& items = desktop::LoginItems::shared();
    try {
        if (on)
            items.registerApp();
        else
            items.unregisterApp();
    } catch (const desktop::LoginItemError&) {
        // Dropped on purpose: the switch shows the real state instead.
        const QSignalBlocker quiet(login_);
        login_->setChecked(items.enabled());
    }
}

QString GeneralSettings::storedChordText(ShortcutAction action) const
{
    return chordText(context_.defaults, action, context_.text("None"), context_.localization);
}

void GeneralSettings::showChord(ShortcutAction action)
{
    const auto cached = shortcutLabels_.find(action);
    rows_.at(action).chord->setText(cached != shortcutLabels_.end() ? cached->second : storedChordText(action));
}

void GeneralSettings::showUndo()
{
    const auto& name = context_.packs.undoName();
    undoRow_->setVisible(name.has_value());
    if (name)
        undoTitle_->setText(context_.text("Imported “%@”.", *name));
}

void GeneralSettings::showPasting(bool on)
{
    permission_->setVisible(on);
    permissionNote_->setVisible(on);
}

void GeneralSettings::readTrust()
{
    const auto& permissions = desktop::Permissions::shared();
    permission_->setAllowed(permissions.accessibilityTrusted() || Paster::canMakeEventTap());
}

} // namespace quillmere

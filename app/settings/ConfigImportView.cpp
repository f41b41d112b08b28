#include "app/settings/ConfigImportView.h"

#include "app/base/L.h"
#include "app/base/QuillmereLocale.h"
#include "app/base/Shortcut.h"
#include "app/base/ShortcutAction.h"
#include "app/kit/FormStyle.h"
#include "app/settings/ConfigGroupTitle.h"
#include "app/settings/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {

std::vector<ConfigGroup> offeredGroups(const ConfigImport& plan)
{
    std::vector<ConfigGroup> offered;
    for (ConfigGroup group : configgroup::allCases()) {
        if (plan.groups.count(group))
            offered.push_back(group);
    }
    return offered;
}

QString actionTitle(const std::string& action)
{
    if (const auto known = shortcut_action::fromRawValue(action))
        return QString::fromStdString(shortcut_action::title(*known));
    return QString::fromStdString(action);
}

QString chordText(const std::optional<PackShortcut>& chord)
{
    if (!chord)
        return L("None");
    const Shortcut shortcut{static_cast<int>(chord->keyCode), chord->modifiers, chord->key};
    return QString::fromStdString(shortcut.display());
}

QLabel* captionLabel(QWidget* parent, FormTone tone)
{
    QLabel* label = FormStyle::caption(parent);
    FormText::setTone(label, tone);
    return label;
}

} // namespace

ConfigImportModel::ConfigImportModel(ConfigImport plan_, QString name_, FolderStatus folder_, QObject* parent)
    : QObject(parent)
    , plan(std::move(plan_))
    , name(std::move(name_))
    , folder(std::move(folder_))
    , offered(offeredGroups(plan))
{
}

ConfigImportView::ConfigImportView(ConfigImportModel* model, std::function<void()> cancel, std::function<void()> apply,
                                   QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , cancel_callback_(std::move(cancel))
    , apply_callback_(std::move(apply))
    , title_(new QLabel(this))
    , author_(new QLabel(this))
    , summary_(new QLabel(this))
    , hint_(FormStyle::note(this))
    , form_(new SettingsForm(this))
    , warning_(captionLabel(this, FormTone::warning))
    , cancel_(new QPushButton(this))
    , import_(new QPushButton(this))
{
    setObjectName("configImport");
    resize(520, 600);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(20, 20, 20, 0);
    header->setSpacing(4);
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    title_->setWordWrap(true);
    FormText::setTone(author_, FormTone::secondary);
    summary_->setWordWrap(true);
    for (QLabel* label : {title_, author_, summary_, hint_})
        header->addWidget(label);
    stack->addLayout(header);
    stack->addWidget(form_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    warning_->setWordWrap(true);
    buttons->addWidget(warning_, 1);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(import_);
    stack->addLayout(buttons);
    cancel_->setAutoDefault(false);
    import_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel_callback_(); });
    connect(import_, &QPushButton::clicked, this, [this] {
        if (!model_->plan.groups.empty() && !model_->plan.tooManyPresets())
            apply_callback_();
    });
    connect(model_, &ConfigImportModel::changed, this, [this] { render(); });
    render();
    QuillmereLocale::apply(this, [this] { render(); });
}

QString ConfigImportView::conflictText(const ConfigImport::ShortcutConflict& conflict)
{
    const QString keys = chordText(conflict.keys);
    if (conflict.system)
        return L("%@ is a macOS shortcut too; macOS keeps it.", keys);
    QStringList titles;
    for (const auto& action : conflict.actions)
        titles << actionTitle(action);
    return L("%@ would be used twice: %@", keys, titles.join(", "));
}

void ConfigImportView::render()
{
    const ConfigImport& plan = model_->plan;
    const ConfigPack::Info& info = plan.pack().info;
    title_->setText(model_->name);
    author_->setVisible(!info.author.empty());
    author_->setText(L("By %@", info.author));
    summary_->setVisible(!info.summary.empty());
    summary_->setText(QString::fromStdString(info.summary));
    hint_->setText(L("Untick what you do not want. It is added to what you have, and your settings are backed up first."));

    form_->clear();
    if (model_->offered.empty())
        form_->addText(L("This file would change nothing here."));
    for (ConfigGroup group : model_->offered) {
        FormSection* section = form_->addSection();
        QCheckBox* toggle = section->addToggle(configgroup::title(group));
        toggle->setObjectName(QString::fromUtf8(configgroup::rawValue(group).data()));
        FormText::setWeight(toggle, QFont::Medium);
        const bool on = plan.groups.count(group) > 0;
        toggle->setChecked(on);
        connect(toggle, &QCheckBox::toggled, this, [this, group](bool checked) {
            checked ? void(model_->plan.groups.insert(group)) : void(model_->plan.groups.erase(group));
            model_->publish();
        });
        if (on)
            details(section, group);
    }

    const bool tooMany = plan.tooManyPresets();
    warning_->setVisible(tooMany);
    warning_->setText(L("Quillmere keeps up to 5 watermarks. Untick some, or replace yours with the same name."));
    cancel_->setText(L("Cancel"));
    import_->setText(L("Import"));
    import_->setEnabled(!plan.groups.empty() && !tooMany);
}

void ConfigImportView::settingsCount(FormSection* section, ConfigGroup group)
{
    const auto& changes = model_->plan.settingChanges();
    const auto count = std::count_if(changes.begin(), changes.end(), [group](const auto& change) { return change.group == group; });
    if (count > 0)
        section->addCaption(L("Settings that change: %d", static_cast<int>(count)));
}

void ConfigImportView::details(FormSection* section, ConfigGroup group)
{
    const ConfigImport& plan = model_->plan;
    switch (group) {
    case ConfigGroup::watermarks:
        for (std::size_t i = 0; i < plan.presets.size(); ++i)
            presetRow(section, i);
        settingsCount(section, group);
        return;
    case ConfigGroup::backdrop:
        section->addCaption(L("Replaces the current background."));
        return;
    case ConfigGroup::shortcuts:
        for (const auto& change : plan.shortcutChanges()) {
            auto* value = new QLabel(chordText(change.old) + " → " + chordText(change.new_), section);
            FormText::setTone(value, FormTone::secondary);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            section->addRow(actionTitle(change.action), value);
        }
        for (const auto& conflict : plan.shortcutConflicts())
            section->addSymbolCaption("exclamationmark.triangle", conflictText(conflict), FormTone::warning);
        return;
    case ConfigGroup::saving:
        if (model_->folder.kind == FolderStatus::Kind::usable)
            section->addCaption(L("Save screenshots to %@", model_->folder.folder.string()));
        else if (model_->folder.kind == FolderStatus::Kind::choose)
            section->addSymbolCaption("folder.badge.questionmark",
                                      L("%@ is not available on this Mac; you will choose a folder.", model_->folder.path),
                                      FormTone::warning);
        settingsCount(section, group);
        return;
    case ConfigGroup::snippets: {
        section->addCaption(L("New snippets: %d", static_cast<int>(plan.newSnippets().size())));
        if (!plan.clashingSnippets().empty()) {
            QStringList abbreviations;
            for (const auto& snippet : plan.clashingSnippets())
                abbreviations << QString::fromStdString(snippet.abbreviation);
            section->addCaption(
                L("Snippets with an abbreviation you already use are left out, yours are kept: %@", abbreviations.join(" ")));
        }
        return;
    }
    default:
        settingsCount(section, group);
        return;
    }
}

void ConfigImportView::presetRow(FormSection* section, std::size_t index)
{
    const ConfigImport::PresetItem& item = model_->plan.presets[index];
    auto* row = new QWidget(section);
    row->setObjectName("presetRow");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* toggle = new QCheckBox(row);
    toggle->setChecked(item.included);
    toggle->setAccessibleName(QString::fromStdString(item.incoming.name));
    connect(toggle, &QCheckBox::toggled, this, [this, index](bool on) {
        model_->plan.presets[index].included = on;
        model_->publish();
    });
    layout->addWidget(toggle, 0, Qt::AlignTop);

    auto* labels = new QVBoxLayout;
    labels->setSpacing(2);
    auto* name = new QLabel(QString::fromStdString(item.incoming.name), row);
    name->setBuddy(toggle);
    labels->addWidget(name);
    if (item.incoming.backdrop) {
        QLabel* background = captionLabel(row, FormTone::secondary);
        background->setObjectName("presetBackground");
        background->setText(L("Background") + " · " + L(std::string(Backdrop::title(item.incoming.backdrop->aspect))));
        labels->addWidget(background);
    }
    if (item.sameName) {
        QLabel* same = captionLabel(row, FormTone::secondary);
        same->setText(L("You have one with this name"));
        labels->addWidget(same);
    }
    layout->addLayout(labels, 1);

    if (item.sameName && item.included) {
        layout->addStretch();
        auto* picker = new QComboBox(row);
        picker->setObjectName("presetChoice");
        picker->setAccessibleName(QString::fromStdString(item.incoming.name));
        const std::pair<const char*, ConfigImport::PresetChoice> choices[] = {
            {"Keep both", ConfigImport::PresetChoice::keepBoth},
            {"Replace mine", ConfigImport::PresetChoice::replace},
            {"Skip", ConfigImport::PresetChoice::skip}};
        for (const auto& [title, choice] : choices) {
            picker->addItem(L(title), static_cast<int>(choice));
            if (choice == item.choice)
                picker->setCurrentIndex(picker->count() - 1);
        }
        connect(picker, &QComboBox::activated, this, [this, index, picker](int at) {
            model_->plan.presets[index].choice = static_cast<ConfigImport::PresetChoice>(picker->itemData(at).toInt());
            model_->publish();
        });
        layout->addWidget(picker);
    }
    section->addWidget(row);
}

} // namespace quillmere

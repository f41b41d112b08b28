#include "app/settings/AppRulesList.h"

#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/settings/InstalledApps.h"
#include "app/settings/SettingsContext.h"
#include "app/settings/SettingsPanels.h"
#include "platform/desktop/Workspace.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace quillmere {

namespace {

constexpr int kIconPoints = 18;
constexpr int kPickerWidth = 170;
constexpr const char* kIdentifier = "identifier";

} // namespace

AppRulesList::AppRulesList(const SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , list_(new QListWidget(this))
    , add_(new QPushButton(context.text("Add App…"), this))
    , remove_(new QPushButton(context.text("Remove"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_->setMinimumHeight(120);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAccessibleName(context.text("Apps"));
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(add_, &QPushButton::clicked, this, &AppRulesList::addApp);
    connect(remove_, &QPushButton::clicked, this, &AppRulesList::removeSelected);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(shown_.size()))
            selected_.reset();
        else
            selected_ = shown_[static_cast<std::size_t>(row)];
        remove_->setEnabled(selected_.has_value());
    });
    connect(&context.preferences, &Preferences::appRulesChanged, this, &AppRulesList::rulesChanged,
        Qt::QueuedConnection);
    remove_->setEnabled(false);
    rebuild();
}

std::vector<std::string> AppRulesList::sortedApps() const
{
    std::vector<std::string> identifiers;
    for (const auto& [identifier, rule] : context_.preferences.appRules())
        identifiers.push_back(identifier);
    return InstalledApps::sortedByName(std::move(identifiers),
        QString::fromStdString(context_.localization.currentLanguage()));
}

QComboBox* AppRulesList::rulePicker(const std::string& identifier) const
{
    const auto at = std::find(shown_.begin(), shown_.end(), identifier);
    if (at == shown_.end())
        return nullptr;
    QWidget* row = list_->itemWidget(list_->item(static_cast<int>(at - shown_.begin())));
    return row ? row->findChild<QComboBox*>() : nullptr;
}

void AppRulesList::rulesChanged()
{
    // A rule picked in a row keeps that row and its picker.
    if (sortedApps() != shown_) {
        rebuild();
        return;
    }
    for (const std::string& identifier : shown_) {
        if (QComboBox* picker = rulePicker(identifier)) {
            const auto rules = context_.preferences.appRules();
            const auto found = rules.find(identifier);
            const QSignalBlocker quiet(picker);
            picker->setCurrentIndex(static_cast<int>(found == rules.end() ? AppRule::normal : found->second));
        }
    }
}

void AppRulesList::rebuild()
{
    const QSignalBlocker quiet(list_);
    list_->clear();
    shown_ = sortedApps();
    int selectedRow = -1;
    for (const std::string& identifier : shown_) {
        auto* item = new QListWidgetItem(list_);
        item->setData(Qt::UserRole, QString::fromStdString(identifier));
        auto* row = new QWidget;
        row->setProperty(kIdentifier, QString::fromStdString(identifier));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 2, 4, 2);
        const QIcon icon = InstalledApps::icon(identifier);
        if (!icon.isNull()) {
            auto* picture = new QLabel(row);
            picture->setPixmap(icon.pixmap(kIconPoints, kIconPoints));
            layout->addWidget(picture);
        }
        const QString name = InstalledApps::displayName(identifier);
        layout->addWidget(new QLabel(name, row));
        layout->addStretch(1);
        auto* picker = new QComboBox(row);
        picker->setFixedWidth(kPickerWidth);
        picker->setAccessibleName(name);
        picker->addItem(context_.text("Record"));
        picker->addItem(context_.text("Clear after 1 hour"));
        picker->addItem(context_.text("Never record"));
        const auto& rules = context_.preferences.appRules();
        const auto found = rules.find(identifier);
        picker->setCurrentIndex(static_cast<int>(found == rules.end() ? AppRule::normal : found->second));
        connect(picker, &QComboBox::activated, this, [this, identifier](int index) {
            auto rules = context_.preferences.appRules();
            rules[identifier] = allAppRules[static_cast<std::size_t>(index)];
            context_.preferences.setAppRules(rules);
        });
        layout->addWidget(picker);
        item->setSizeHint(row->sizeHint());
        list_->setItemWidget(item, row);
        if (selected_ == identifier)
            selectedRow = list_->count() - 1;
    }
    list_->setCurrentRow(selectedRow);
    if (selectedRow < 0)
        selected_.reset();
    remove_->setEnabled(selected_.has_value());
}

std::filesystem::path AppRulesList::applicationsFolder()
{
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string first = dirs && *dirs ? std::string(dirs) : std::string("/usr/local/share:/usr/share");
    first = first.substr(0, first.find(':'));
    return std::filesystem::path(first.empty() ? "/usr/share" : first) / "applications";
}

void AppRulesList::addApp()
{
    addEntries(SettingsPanels::chooseApplications(applicationsFolder()));
}

void AppRulesList::addEntries(const std::vector<std::filesystem::path>& files)
{
    auto rules = context_.preferences.appRules();
    bool added = false;
    for (const auto& file : files) {
        const auto identifier = desktop::Workspace::applicationIdentifier(file);
        if (!identifier || rules.contains(*identifier))
            continue;
        rules[*identifier] = AppRule::skip;
        added = true;
    }
    if (added)
        context_.preferences.setAppRules(rules);
}

void AppRulesList::removeSelected()
{
    if (!selected_)
        return;
    auto rules = context_.preferences.appRules();
    rules.erase(*selected_);
    selected_.reset();
    context_.preferences.setAppRules(rules);
}

} // namespace quillmere

#include "app/settings/ConfigExportView.h"

#include "app/base/L.h"
#include "app/base/QuillmereLocale.h"
#include "app/settings/ConfigGroupTitle.h"
#include "app/settings/SettingsForm.h"
#include "core/support/Utf8.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {

std::string first(const QString& text, std::size_t characters)
{
    return utf8::graphemePrefix(text.toStdString(), characters);
}

} // namespace

ConfigExportModel::ConfigExportModel()
{
    for (ConfigGroup group : configgroup::available()) {
        if (group != ConfigGroup::snippets)
            groups.insert(group);
    }
}

ConfigPack::Info ConfigExportModel::info() const
{
    ConfigPack::Info info;
    info.name = first(name, 80);
    info.summary = first(summary, 1000);
    info.author = first(author, 80);
    return info;
}

ConfigExportView::ConfigExportView(Exporter exporter, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , exporter_(std::move(exporter))
    , close_(std::move(close))
    , name_(new QLineEdit(this))
    , summary_(new QPlainTextEdit(this))
    , author_(new QLineEdit(this))
    , cancel_(new QPushButton(this))
    , export_(new QPushButton(this))
{
    setObjectName("configExport");
    resize(460, 580);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* form = new SettingsForm(this);
    include_ = form->addSection();
    for (ConfigGroup group : configgroup::available()) {
        QCheckBox* toggle = include_->addToggle(QString());
        toggle->setChecked(model_.groups.count(group) > 0);
        connect(toggle, &QCheckBox::toggled, this, [this, group](bool on) {
            on ? void(model_.groups.insert(group)) : void(model_.groups.erase(group));
            refresh();
        });
        toggles_.emplace(group, toggle);
    }
    note_ = include_->addCaption(QString());

    about_ = form->addSection();
    nameTitle_ = about_->addRow(QString(), name_);
    // Two lines at first, room for four.
    const int line = QFontMetrics(summary_->font()).lineSpacing();
    summary_->setFixedHeight(line * 4 + 12);
    summary_->setTabChangesFocus(true);
    summaryTitle_ = about_->addRow(QString(), summary_);
    authorTitle_ = about_->addRow(QString(), author_);
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { model_.name = text; });
    connect(summary_, &QPlainTextEdit::textChanged, this, [this] { model_.summary = summary_->toPlainText(); });
    connect(author_, &QLineEdit::textChanged, this, [this](const QString& text) { model_.author = text; });
    stack->addWidget(form, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(export_);
    stack->addLayout(buttons);
    cancel_->setAutoDefault(false);
    export_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, [this] { close_(); });
    connect(export_, &QPushButton::clicked, this, [this] { runExport(); });

    retitle();
    refresh();
    QuillmereLocale::apply(this, [this] { retitle(); });
}

void ConfigExportView::retitle()
{
    include_->header()->setText(L("Include"));
    include_->header()->show();
    for (const auto& [group, toggle] : toggles_)
        toggle->setText(configgroup::title(group));
    note_->setText(L("Never included: clipboard and screenshot history, permissions, and the name used in watermarks."));
    about_->header()->setText(L("About this file (optional)"));
    about_->header()->show();
    const std::pair<QLabel*, QWidget*> rows[] = {{nameTitle_, name_}, {summaryTitle_, summary_}, {authorTitle_, author_}};
    const char* titles[] = {"Name", "Description", "Author"};
    for (std::size_t i = 0; i < 3; ++i) {
        rows[i].first->setText(L(titles[i]));
        rows[i].second->setAccessibleName(L(titles[i]));
    }
    cancel_->setText(L("Cancel"));
    export_->setText(L("Export…"));
}

void ConfigExportView::refresh()
{
    export_->setEnabled(!model_.groups.empty());
}

void ConfigExportView::runExport()
{
    if (model_.groups.empty())
        return;
    if (exporter_(model_.groups, model_.info()))
        close_();
}

} // namespace quillmere

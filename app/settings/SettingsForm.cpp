#include "app/settings/SettingsForm.h"

#include "app/kit/FormStyle.h"
#include "platform/desktop/SymbolImages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QVBoxLayout>

namespace quillmere {

namespace FormText {

void setTone(QLabel* label, FormTone tone)
{
    QPalette palette = label->palette();
    switch (tone) {
    case FormTone::primary:
        label->setForegroundRole(QPalette::WindowText);
        return;
    case FormTone::secondary:
        // A role, not a colour: it follows the appearance.
        label->setForegroundRole(QPalette::PlaceholderText);
        return;
    case FormTone::warning:
        palette.setColor(QPalette::WindowText, QColor(0xFF, 0x95, 0x00));
        label->setPalette(palette);
        label->setForegroundRole(QPalette::WindowText);
        return;
    }
}

void useCaptionFont(QWidget* widget)
{
    QFont font = widget->font();
    font.setPointSizeF(10);
    widget->setFont(font);
}

void setWeight(QWidget* widget, int weight)
{
    QFont font = widget->font();
    font.setWeight(static_cast<QFont::Weight>(weight));
    widget->setFont(font);
}

void label(QLabel* title, QWidget* control)
{
    title->setBuddy(control);
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    if (button && button->text().isEmpty() && control->accessibleName().isEmpty())
        control->setAccessibleName(title->text());
}

} // namespace FormText

FormSection::FormSection(const QString& title, QWidget* parent)
    : QWidget(parent)
    , header_(new QLabel(title, this))
    , rows_(nullptr)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    FormText::setWeight(header_, QFont::DemiBold);
    header_->setVisible(!title.isEmpty());
    outer->addWidget(header_);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(frame);
    rows_ = new QVBoxLayout(frame);
    rows_->setSpacing(6);
}

void FormSection::addWidget(QWidget* widget)
{
    rows_->addWidget(widget);
}

QCheckBox* FormSection::addToggle(const QString& title, const QString& help)
{
    auto* toggle = new QCheckBox(title, this);
    if (!help.isEmpty())
        setHelp(toggle, help);
    rows_->addWidget(toggle);
    return toggle;
}

QLabel* FormSection::addCaption(const QString& text, FormTone tone)
{
    QLabel* label = FormStyle::note(this);
    label->setText(text);
    FormText::setTone(label, tone);
    rows_->addWidget(label);
    return label;
}

QLabel* FormSection::addSymbolCaption(const char* symbol, const QString& text, FormTone tone)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* icon = new QLabel(row);
    auto* label = FormStyle::note(row);
    label->setText(text);
    FormText::setTone(label, tone);
    const QColor colour = label->palette().color(label->foregroundRole());
    icon->setPixmap(desktop::symbolPixmap(symbol, 12, colour, devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(label, 1);
    rows_->addWidget(row);
    return label;
}

QLabel* FormSection::addRow(const QString& title, QWidget* control)
{
    auto* label = new QLabel(title, this);
    FormText::label(label, control);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(control, 1);
    rows_->addLayout(row);
    return label;
}

void FormSection::setHelp(QWidget* widget, const QString& text)
{
    widget->setToolTip(text);
}

SettingsForm::SettingsForm(QWidget* parent)
    : QScrollArea(parent)
    , page_(new QWidget)
    , sections_(new QVBoxLayout(page_))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sections_->setContentsMargins(20, 12, 20, 12);
    sections_->setSpacing(14);
    sections_->addStretch();
    setWidget(page_);
}

SettingsForm* SettingsForm::filling(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm(page);
    layout->addWidget(form);
    return form;
}

FormSection* SettingsForm::addSection(const QString& title)
{
    auto* section = new FormSection(title, page_);
    addPart(section);
    return section;
}

void SettingsForm::addPart(QWidget* part)
{
    part->setParent(page_);
    sections_->insertWidget(sections_->count() - 1, part);
}

QLabel* SettingsForm::addText(const QString& text, FormTone tone)
{
    auto* label = new QLabel(text, page_);
    label->setWordWrap(true);
    FormText::setTone(label, tone);
    sections_->insertWidget(sections_->count() - 1, label);
    return label;
}

void SettingsForm::clear()
{
    while (sections_->count() > 1) {
        QLayoutItem* item = sections_->takeAt(0);
        // A toggle of the form may be the one being clicked: it goes later.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace quillmere

#include "app/settings/PermissionRow.h"

#include "app/settings/SettingsContext.h"
#include "platform/desktop/SymbolImages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quillmere {

namespace {

const QColor kGreen(0x34, 0xC7, 0x59);

} // namespace

PermissionRow::PermissionRow(const SettingsContext& context, const QString& title, std::function<void()> allow,
    QWidget* parent)
    : QWidget(parent)
    , allowedBox_(new QWidget(this))
    , allow_(new QPushButton(context.text("Allow…"), this))
    , reopen_(new QPushButton(context.text("Reopen Quillmere"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(title, this);
    name->setWordWrap(true);
    layout->addWidget(name, 1);

    auto* allowedLayout = new QHBoxLayout(allowedBox_);
    allowedLayout->setContentsMargins(0, 0, 0, 0);
    allowedLayout->setSpacing(4);
    auto* check = new QLabel(allowedBox_);
    check->setPixmap(desktop::symbolPixmap("checkmark.circle.fill", 14, kGreen, devicePixelRatioF()));
    auto* word = new QLabel(context.text("Allowed"), allowedBox_);
    QPalette palette = word->palette();
    palette.setColor(QPalette::WindowText, kGreen);
    word->setPalette(palette);
    allowedLayout->addWidget(check);
    allowedLayout->addWidget(word);
    allowedBox_->setAccessibleName(title + QStringLiteral(": ") + word->text());

    layout->addWidget(allowedBox_, 0, Qt::AlignVCenter);
    layout->addWidget(allow_, 0, Qt::AlignVCenter);
    layout->addWidget(reopen_, 0, Qt::AlignVCenter);
    allow_->setAccessibleName(title + QStringLiteral(": ") + allow_->text());
    connect(allow_, &QPushButton::clicked, this, [allow = std::move(allow)] {
        if (allow)
            allow();
    });
    connect(reopen_, &QPushButton::clicked, this, [reopen = context.reopen] {
        if (reopen)
            reopen();
    });
    setAllowed(false);
}

void PermissionRow::setAllowed(bool allowed)
{
    allowed_ = allowed;
    allowedBox_->setVisible(allowed);
    allow_->setVisible(!allowed);
    reopen_->setVisible(!allowed);
}

} // namespace quillmere

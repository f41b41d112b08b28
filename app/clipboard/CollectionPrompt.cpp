#include "app/clipboard/CollectionPrompt.h"

#include "app/base/L.h"
#include "platform/desktop/Workspace.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmere::CollectionPrompt {

std::optional<std::string> trimmedName(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed.toStdString();
}

std::optional<std::string> ask(const QString& title, const std::string& name)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Quillmere"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setObjectName(QStringLiteral("collectionPrompt"));

    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(8);
    auto* message = new QLabel(title);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    layout->addWidget(message);
    auto* informative = new QLabel(L("Items in a collection are kept until you remove them."));
    informative->setWordWrap(true);
    layout->addWidget(informative);

    auto* field = new QLineEdit(QString::fromStdString(name));
    field->setPlaceholderText(L("Replies, Addresses, Brand colours…"));
    field->setFixedSize(fieldWidth, fieldHeight);
    layout->addWidget(field);

    auto* buttons = new QDialogButtonBox;
    QPushButton* create = buttons->addButton(L("Create"), QDialogButtonBox::AcceptRole);
    buttons->addButton(L("Cancel"), QDialogButtonBox::RejectRole);
    create->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    field->setFocus();
    desktop::Workspace::shared().activateSelf();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return trimmedName(field->text());
}

} // namespace quillmere::CollectionPrompt

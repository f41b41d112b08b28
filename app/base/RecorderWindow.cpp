#include "app/base/RecorderWindow.h"

#include "app/base/L.h"
#include "app/base/WindowPlacement.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillmere {

RecorderWindow::RecorderWindow(const QString& title)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(title);
    auto* prompt = new QLabel(L("Press the new shortcut"), this);
    QFont promptFont = prompt->font();
    promptFont.setPointSizeF(15);
    promptFont.setWeight(QFont::DemiBold);
    prompt->setFont(promptFont);

    auto* hint = new QLabel(L("Escape cancels. Delete removes the shortcut."), this);
    QFont hintFont = hint->font();
    hintFont.setPointSizeF(12);
    hint->setFont(hintFont);
    hint->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(28, 22, 28, 22);
    layout->addWidget(prompt);
    layout->addWidget(hint);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    adjustSize();
    centerOnPrimaryScreen(*this);
}

void RecorderWindow::closeEvent(QCloseEvent* event)
{
    emit closing(this);
    QWidget::closeEvent(event);
}

} // namespace quillmere

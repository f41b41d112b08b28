#include "app/base/Alert.h"

#include "app/base/L.h"
#include "platform/desktop/Workspace.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace quillmere {

namespace {

// The alerts now running, innermost last.
std::vector<QPointer<QMessageBox>>& runningAlerts()
{
    static std::vector<QPointer<QMessageBox>> alerts;
    return alerts;
}

QMessageBox::Icon icon(Alert::Style style)
{
    switch (style) {
    case Alert::Style::informational:
        return QMessageBox::Information;
    case Alert::Style::critical:
        return QMessageBox::Critical;
    case Alert::Style::warning:
        break;
    }
    return QMessageBox::Warning;
}

} // namespace

int Alert::runModal()
{
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Quillmere"));
    box.setIcon(icon(alertStyle));
    box.setText(messageText);
    box.setInformativeText(informativeText);
    box.setWindowModality(Qt::ApplicationModal);

    const QStringList titles = buttons_.isEmpty() ? QStringList{L("OK")} : buttons_;
    std::vector<QPushButton*> pushButtons;
    for (qsizetype index = 0; index < titles.size(); ++index) {
        const bool cancels = titles[index] == L("Cancel");
        const auto role = index == 0 ? QMessageBox::AcceptRole : cancels ? QMessageBox::RejectRole : QMessageBox::ActionRole;
        QPushButton* button = box.addButton(titles[index], role);
        if (index == 0)
            box.setDefaultButton(button);
        if (cancels || titles.size() == 1)
            box.setEscapeButton(button);
        pushButtons.push_back(button);
    }
    QCheckBox* suppression = nullptr;
    if (showsSuppressionButton) {
        suppression = new QCheckBox(suppressionTitle.isEmpty() ? L("Do not show this message again") : suppressionTitle);
        box.setCheckBox(suppression);
    }

    desktop::Workspace::shared().activateSelf();
    runningAlerts().emplace_back(&box);
    const int result = box.exec();
    runningAlerts().pop_back();
    suppressed_ = suppression && suppression->isChecked();

    if (result == abortResponse)
        return abortResponse;
    for (std::size_t index = 0; index < pushButtons.size(); ++index)
        if (box.clickedButton() == pushButtons[index])
            return firstButtonReturn + static_cast<int>(index);
    return abortResponse;
}

void Alert::abortModal()
{
    auto& alerts = runningAlerts();
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it)
        if (*it)
            (*it)->done(abortResponse);
}

} // namespace quillmere

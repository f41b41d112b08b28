#include "app/capture/ScreenshotPanels.h"

#include "app/base/L.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace quillmere::ScreenshotPanels {

namespace {

std::optional<std::filesystem::path> run(QFileDialog& panel)
{
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setWindowModality(Qt::ApplicationModal);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(panel.selectedFiles().front().toStdString());
}

std::optional<std::filesystem::path> save(const SaveRequest& request)
{
    QFileDialog panel;
    const bool png = request.kind == SaveRequest::Kind::png;
    panel.setObjectName(png ? "exportPanel" : "saveScreenshotPanel");
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    panel.setNameFilter(png ? L("PNG image") + " (*.png)" : L("Editable screenshot") + " (*.quillmere)");
    panel.setDefaultSuffix(png ? "png" : "quillmere");
    panel.setDirectory(QString::fromStdString(request.folder.string()));
    panel.selectFile(request.name);
    if (!request.message.isEmpty()) {
        // Qt's own dialog, so the warning can sit in a row of its own.
        panel.setOption(QFileDialog::DontUseNativeDialog);
        auto* message = new QLabel(request.message, &panel);
        message->setObjectName("saveScreenshotMessage");
        message->setWordWrap(true);
        if (auto* grid = qobject_cast<QGridLayout*>(panel.layout()))
            grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    }
    return run(panel);
}

std::optional<std::filesystem::path> open(const std::filesystem::path& folder)
{
    QFileDialog panel;
    panel.setObjectName("openScreenshotPanel");
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setNameFilter(L("Screenshots") + " (*.png *.quillmere *.marlind)");
    panel.setDirectory(QString::fromStdString(folder.string()));
    return run(panel);
}

} // namespace

Panels standard()
{
    return {save, open};
}

} // namespace quillmere::ScreenshotPanels

#include "app/settings/SettingsPanels.h"

#include "app/base/L.h"
#include "platform/desktop/Workspace.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace quillmere::SettingsPanels {

namespace {

std::vector<std::filesystem::path> runForAll(QFileDialog& panel)
{
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setWindowModality(Qt::ApplicationModal);
    desktop::Workspace::shared().activateSelf();
    std::vector<std::filesystem::path> chosen;
    if (panel.exec() != QDialog::Accepted)
        return chosen;
    for (const QString& file : panel.selectedFiles())
        chosen.emplace_back(file.toStdString());
    return chosen;
}

std::optional<std::filesystem::path> run(QFileDialog& panel)
{
    auto chosen = runForAll(panel);
    if (chosen.empty())
        return std::nullopt;
    return chosen.front();
}

} // namespace

std::optional<std::filesystem::path> save(const QString& name)
{
    QFileDialog panel;
    panel.setObjectName("exportPanel");
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    panel.setNameFilter(L("Quillmere Settings") + " (*.quillmereconfig)");
    panel.setDefaultSuffix("quillmereconfig");
    panel.selectFile(name);
    return run(panel);
}

std::optional<std::filesystem::path> openSettingsFile()
{
    QFileDialog panel;
    panel.setObjectName("importPanel");
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setNameFilter(L("Quillmere Settings") + " (*.quillmereconfig *.marlindconfig)");
    return run(panel);
}

std::filesystem::path nearestExisting(const std::filesystem::path& path)
{
    std::filesystem::path at = path.lexically_normal();
    std::error_code error;
    while (!at.empty() && at != at.root_path() && !std::filesystem::exists(at, error))
        at = at.parent_path();
    return at.empty() ? std::filesystem::path("/") : at;
}

// A panel for one folder, starting at the nearest folder that exists.
static void setUpFolderPanel(QFileDialog& panel, const char* name, const std::filesystem::path& start)
{
    panel.setObjectName(name);
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly);
    panel.setLabelText(QFileDialog::Accept, L("Choose"));
    panel.setDirectory(QString::fromStdString(nearestExisting(start).string()));
}

std::optional<std::filesystem::path> chooseFolder(const std::string& missing, const std::filesystem::path& current)
{
    QFileDialog panel;
    setUpFolderPanel(panel, "folderPanel", missing);
    auto* message = new QLabel(L("The settings save screenshots to %@, which is not available on this Mac. Choose a folder, or cancel to keep %@.",
                                 missing, current.string()),
                               &panel);
    message->setObjectName("folderPanelMessage");
    message->setWordWrap(true);
    if (auto* grid = qobject_cast<QGridLayout*>(panel.layout()))
        grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    return run(panel);
}

std::vector<std::filesystem::path> chooseApplications(const std::filesystem::path& folder)
{
    QFileDialog panel;
    panel.setObjectName("applicationsPanel");
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFiles);
    panel.setNameFilter(L("Applications") + " (*.desktop)");
    panel.setDirectory(QString::fromStdString(folder.string()));
    return runForAll(panel);
}

std::optional<std::filesystem::path> chooseCaptureFolder(const std::filesystem::path& start)
{
    QFileDialog panel;
    setUpFolderPanel(panel, "captureFolderPanel", start);
    return run(panel);
}

} // namespace quillmere::SettingsPanels

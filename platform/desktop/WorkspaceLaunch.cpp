#include "platform/desktop/Workspace.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace quillmere::desktop {

bool Workspace::launch(const std::vector<QString>& programs)
{
    for (const QString& program : programs) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty())
            return QProcess::startDetached(path, {});
    }
    return false;
}

bool Workspace::relaunch()
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
}

} // namespace quillmere::desktop

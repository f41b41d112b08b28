#include "platform/desktop/Workspace.h"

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

} // namespace quillmere::desktop

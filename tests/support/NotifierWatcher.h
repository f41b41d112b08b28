#pragma once

#include <QObject>
#include <QStringList>

namespace quillmere::testing {

// The StatusNotifierWatcher a tray host runs, served by a test itself on
// its bus: it lists the items the test registers.
class NotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    QStringList items() const { return registered; }
    QStringList registered;
};

} // namespace quillmere::testing

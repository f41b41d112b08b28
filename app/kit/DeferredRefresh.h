#pragma once

#include <QTimer>

#include <functional>

namespace quillmere {

// Runs a view's refresh once on the next turn of the event loop, however
// often it is asked before then. The settings announce a change before they
// store it, so a view reads them settled only afterwards.
class DeferredRefresh : public QObject {
public:
    DeferredRefresh(QObject* owner, std::function<void()> refresh);

    void request();

private:
    QTimer timer_;
    std::function<void()> refresh_;
};

} // namespace quillmere

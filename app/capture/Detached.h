#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace quillmere {

// The pool for work the user waits on in an open window: recognition, the
// translated picture, step exports and step thumbnails.
QThreadPool& userInitiatedPool();

// Runs `work` on the pool and gives its result to `then` on the main
// thread; dropped when `owner` has gone meanwhile (its window closed).
template <class Work, class Then>
void runDetached(QObject* owner, Work work, Then then)
{
    userInitiatedPool().start([guard = QPointer<QObject>(owner), work = std::move(work),
                               then = std::move(then)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, result = std::move(result), then = std::move(then)]() mutable {
                if (guard)
                    then(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

} // namespace quillmere

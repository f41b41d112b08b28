#include "app/clipboard/HistoryReader.h"

#include "core/history/ClipStore.h"
#include "core/history/ShortWordSearch.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>

namespace quillmere {

HistoryReader::HistoryReader(std::filesystem::path folder)
    : folder_(std::move(folder)), thread_(std::make_unique<QThread>()), worker_(std::make_unique<QObject>())
{
    thread_->setObjectName(QString::fromLatin1(threadName));
    worker_->moveToThread(thread_.get());
    thread_->start();
}

HistoryReader::~HistoryReader()
{
    // The connection belongs to the thread: it closes there, after the
    // work already queued.
    perform([this] { store_.reset(); });
    thread_->quit();
    thread_->wait();
    worker_.reset();
}

void HistoryReader::perform(std::function<void()> task)
{
    QMetaObject::invokeMethod(worker_.get(), std::move(task), Qt::QueuedConnection);
}

ClipStore* HistoryReader::openStore()
{
    Q_ASSERT(QThread::currentThread() == thread_.get());
    if (!store_ && !failed_) {
        try {
            store_ = std::make_unique<ClipStore>(folder_);
        } catch (const std::exception&) {
            store_.reset();
        }
        failed_ = !store_;
    }
    return store_.get();
}

std::optional<HistoryReader::Result> HistoryReader::read(const Request& request)
{
    if (!openStore())
        return std::nullopt;
    Result result;
    result.items = request.collection ? store_->items(*request.collection, request.search, limit)
                                      : store_->items(request.filter, request.search, limit);
    result.collections = store_->collections();
    return result;
}

void HistoryReader::readLater(Request request, QObject* context, std::function<void(std::optional<Result>)> done)
{
    QPointer<QObject> guard(context);
    const int number = ++latestRead_;
    perform([this, number, request = std::move(request), guard, done = std::move(done)]() mutable {
        if (number != latestRead_.load())
            return;
        auto result = read(request);
        // The guard is only looked at on the GUI thread, where the context lives.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done = std::move(done), result = std::move(result)]() mutable {
                if (guard)
                    done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void HistoryReader::indexShortWords(QObject* context, std::function<void(std::unique_ptr<ShortWordSearch>)> done)
{
    QPointer<QObject> guard(context);
    perform([this, guard, done = std::move(done)]() mutable {
        ClipStore* store = openStore();
        std::shared_ptr<ShortWordSearch> index(store ? store->indexShortWords().release() : nullptr);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done = std::move(done), index]() mutable {
                if (!guard)
                    return;
                // The shared owner only carries it across; it is moved out whole.
                done(index ? std::make_unique<ShortWordSearch>(std::move(*index)) : nullptr);
            },
            Qt::QueuedConnection);
    });
}

} // namespace quillmere

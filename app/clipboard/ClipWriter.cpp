#include "app/clipboard/ClipWriter.h"

#include "core/history/ClipStore.h"

#include <QMetaObject>

#include <exception>
#include <pthread.h>

namespace quillmere {

ClipWriter::ClipWriter(std::filesystem::path folder, QObject* context)
    : folder_(std::move(folder)), context_(context)
{
    // Opening is the writer's first work: a wait for it covers the opening.
    busy_ = true;
    thread_ = std::jthread([this] { run(); });
    ::pthread_setname_np(thread_.native_handle(), threadName);
}

ClipWriter::~ClipWriter()
{
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ClipWriter::submit(Change change)
{
    {
        const std::lock_guard guard(lock_);
        changes_.push_back(std::move(change));
    }
    wake_.notify_one();
}

void ClipWriter::waitUntilIdle()
{
    std::unique_lock guard(lock_);
    idle_.wait(guard, [this] { return changes_.empty() && !busy_; });
}

bool ClipWriter::idle()
{
    const std::lock_guard guard(lock_);
    return changes_.empty() && !busy_;
}

ClipStore* ClipWriter::openStore()
{
    if (!store_) {
        // Tried again at the next change: the folder may come back.
        try {
            store_ = std::make_unique<ClipStore>(folder_);
            openError_.clear();
        } catch (const std::exception& error) {
            openError_ = error.what();
        }
    }
    return store_.get();
}

void ClipWriter::run()
{
    // Opened at once, so a history that cannot be opened says so first.
    openStore();
    std::unique_lock guard(lock_);
    busy_ = false;
    if (changes_.empty())
        idle_.notify_all();
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !changes_.empty(); });
        // Stopping still runs what was handed in: no copy is lost on quitting.
        if (changes_.empty())
            break;
        Change change = std::move(changes_.front());
        changes_.pop_front();
        busy_ = true;
        guard.unlock();
        Reply reply;
        try {
            reply = change(openStore());
        } catch (...) {
            // A change handles its own failures; one that escapes drops only it.
        }
        if (reply)
            QMetaObject::invokeMethod(context_, std::move(reply), Qt::QueuedConnection);
        guard.lock();
        busy_ = false;
        if (changes_.empty())
            idle_.notify_all();
    }
    guard.unlock();
    store_.reset();
}

} // namespace quillmere

#pragma once

#include "core/history/ClipCollection.h"
#include "core/history/ClipFilter.h"
#include "core/history/ClipItem.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

class ClipStore;
struct ShortWordSearch;

// Reads the history off the GUI thread on a connection of its own: one
// thread per reader, the store opened on first use there, used and closed
// there. A store that fails to open is not tried again.
class HistoryReader final {
public:
    static constexpr int limit = 300;
    static constexpr const char* threadName = "app.quillmere.history-reader";

    struct Result {
        std::vector<ClipCollection> collections;
        std::vector<ClipItem> items;
    };
    struct Request {
        ClipFilter filter = ClipFilter::all;
        std::optional<std::int64_t> collection;
        std::string search;
    };

    explicit HistoryReader(std::filesystem::path folder);
    // Lets the queued work end, closes the store on its thread and joins it.
    ~HistoryReader();
    HistoryReader(const HistoryReader&) = delete;
    HistoryReader& operator=(const HistoryReader&) = delete;

    // The answer to one request; on the reader's thread only. Nothing when
    // the store cannot be opened.
    std::optional<Result> read(const Request& request);

    // Reads on the reader's thread and calls `done` on the GUI thread, where
    // the context lives, unless the context is gone by then. A read that a
    // later one has superseded before it began is skipped: `done` is not
    // called for it.
    void readLater(Request request, QObject* context, std::function<void(std::optional<Result>)> done);

    // Builds the short-word index on the reader's connection and hands it
    // to `done` on the GUI thread (nothing when the store cannot be read).
    void indexShortWords(QObject* context, std::function<void(std::unique_ptr<ShortWordSearch>)> done);

    // Runs a task on the reader's thread after the work queued before it.
    void perform(std::function<void()> task);

    QThread* thread() const { return thread_.get(); }

private:
    ClipStore* openStore();

    std::filesystem::path folder_;
    std::unique_ptr<ClipStore> store_;
    bool failed_ = false;
    // The newest read asked for; older ones not begun yet are skipped.
    std::atomic<int> latestRead_{0};
    std::unique_ptr<QThread> thread_;
    // Lives on the thread; queued work is delivered to it.
    std::unique_ptr<QObject> worker_;
};

} // namespace quillmere

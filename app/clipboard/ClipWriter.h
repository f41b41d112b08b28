#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace quillmere {

class ClipStore;

// The history's one writing connection, on a thread of its own: changes
// run there one after another, in the order they were handed in, so the
// GUI thread never waits for a commit, a payload file or a purge. What a
// change has to tell the GUI thread comes back queued to the context.
class ClipWriter final {
public:
    static constexpr const char* threadName = "history-writer";

    // Runs on the GUI thread after its change, unless the context is gone.
    using Reply = std::function<void()>;
    // A change on the writer's store, which is null when the history
    // cannot be opened (`openError` says why); it may answer with a reply.
    using Change = std::function<Reply(ClipStore* store)>;

    // Opens its own connection to the history in `folder` on its thread.
    ClipWriter(std::filesystem::path folder, QObject* context);
    // Runs every change handed in before, closes the store on its thread
    // and joins it; replies not delivered by then are dropped.
    ~ClipWriter();
    ClipWriter(const ClipWriter&) = delete;
    ClipWriter& operator=(const ClipWriter&) = delete;

    // From any thread.
    void submit(Change change);

    // Blocks until the writer has opened its connection and every change
    // handed in so far has run; their replies are posted, not yet delivered.
    void waitUntilIdle();
    // The connection is open and nothing handed in waits or runs.
    bool idle();

    // Runs `question` after the changes already handed in and waits for its
    // answer: only where the caller needs one at once.
    template <typename Answer>
    Answer ask(std::function<Answer(ClipStore* store)> question)
    {
        auto promise = std::make_shared<std::promise<Answer>>();
        std::future<Answer> answer = promise->get_future();
        submit([promise, question = std::move(question)](ClipStore* store) -> Reply {
            try {
                promise->set_value(question(store));
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
            return {};
        });
        return answer.get();
    }

    // Why the store could not be opened; on the writer's thread only.
    const std::string& openError() const { return openError_; }

    bool isWriterThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();
    ClipStore* openStore();

    std::filesystem::path folder_;
    // Outlives the thread: its owner destroys this writer first.
    QObject* context_;
    std::unique_ptr<ClipStore> store_;
    std::string openError_;

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Change> changes_;
    bool busy_ = false;
    bool stopping_ = false;
    std::jthread thread_;
};

} // namespace quillmere

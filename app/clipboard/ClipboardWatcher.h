#pragma once

#include "app/clipboard/Copied.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillmere {

class Preferences;

namespace desktop {
class Pasteboard;
}

// Notices every new copy on the pasteboard and turns it into one Copied
// value, or decides that it must not be recorded. Looks when a pasteboard
// that announces its changes says so, else polls twice a second on the GUI
// thread; an idle poll only compares the change count. Picture
// conversion and HTML import run on a worker, and so do the reads of a
// pasteboard whose owner may keep them waiting; their copies are kept only
// when no newer copy was made meanwhile.
class ClipboardWatcher : public QObject {
    Q_OBJECT
public:
    // The copy and the bundle identifier of the front application at the poll.
    using OnCopy = std::function<void(Copied copied, std::optional<std::string> app)>;
    // RTF made from HTML; nothing when it cannot be made.
    using RtfFromHtml = std::function<std::optional<std::string>(std::string_view html)>;

    static constexpr int pollMilliseconds = 500;
    static constexpr std::size_t maxPictureBytes = 67'108'864;
    static constexpr std::size_t maxRtfBytes = 5'000'000;
    static constexpr std::size_t maxHtmlBytes = 2'000'000;

    // Whatever is on the pasteboard now is never recorded.
    ClipboardWatcher(desktop::Pasteboard& pasteboard, Preferences& preferences, OnCopy onCopy,
                     QObject* parent = nullptr);
    // Waits for running conversions; their results are dropped.
    ~ClipboardWatcher() override;

    // Begins watching; again does nothing.
    void start();
    bool isRunning() const { return running_; }
    // Whether it polls, the pasteboard not announcing its changes.
    bool isPolling() const { return timer_.isActive(); }
    // One poll.
    void check();

    void setRtfFromHtml(RtfFromHtml convert) { rtfFromHtml_ = std::move(convert); }
    // Blocks until the background reads and conversions have ended (tests, benches);
    // their deliveries still wait for the event loop.
    void waitForConversions() { workers_.waitForDone(); }

    // The types that make a copy unrecordable: private and self-copy types.
    static const std::set<std::string, std::less<>>& privateTypes();

private:
    // Makes a copy off the GUI thread; nothing when there is none to keep.
    using Conversion = std::function<std::optional<Copied>()>;

    // On the GUI thread: hands the copy over at once, or converts it on a worker.
    void take(long count, const std::optional<std::string>& app, std::optional<Copied> copied,
              Conversion conversion);
    // From a worker: hands the copy to onCopy when the pasteboard still holds
    // the copy of `count`.
    void deliver(long count, std::optional<std::string> app, Copied copied);

    desktop::Pasteboard& pasteboard_;
    Preferences& preferences_;
    OnCopy onCopy_;
    RtfFromHtml rtfFromHtml_;
    QTimer timer_;
    QThreadPool workers_;
    long lastCount_ = 0;
    bool running_ = false;
};

} // namespace quillmere

#pragma once

#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <string>
#include <string_view>

namespace quillmere {

class ClipboardService;
class Preferences;

// Copies the text shown in a picture instead of the picture: recognised on a
// worker thread, then put on the pasteboard and into the history as text.
class TextCapture final : public QObject {
public:
    TextCapture(ClipboardService* clipboard, Preferences* preferences = nullptr);
    // Waits for the recognitions still running; their results are dropped.
    ~TextCapture() override;

    void setClipboard(ClipboardService* clipboard) { clipboard_ = clipboard; }

    // Main thread. `sound`: play the shutter (when the setting allows).
    void recognize(QImage picture, bool sound);

    // Gets a reading engine ready before a text capture needs it.
    static void warmUp();
    // The non-empty lines of the text.
    static int lineCount(std::string_view text);

    void waitForTesting() { workers_.waitForDone(); }

private:
    void deliver(const std::string& text);

    ClipboardService* clipboard_;
    Preferences* preferences_;
    QThreadPool workers_;
};

} // namespace quillmere

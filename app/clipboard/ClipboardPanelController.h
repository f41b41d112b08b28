#pragma once

#include "app/clipboard/ClipboardPanel.h"
#include "app/clipboard/ClipboardViewModel.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

namespace quillmere {

class ClipboardService;
class ClipboardView;
class Localization;
class Preferences;

namespace desktop {
class LocalKeyMonitor;
struct KeyEvent;
} // namespace desktop

// Owns the history list panel and its view model: shows it on the screen
// under the pointer with the keyboard, handles its keys, writes the chosen
// clip to the pasteboard (then pastes it into the front application when
// allowed) and hides the panel whenever it loses the keyboard. One for the
// life of the app.
class ClipboardPanelController final : public QObject {
    Q_OBJECT
public:
    // The previous application gets this long to take the keyboard back.
    static constexpr int directPasteDelayMs = 50;
    // The panel's centre sits this far up the visible height.
    static constexpr double heightFraction = 0.58;

    // Over the shared preferences and language when none are given.
    explicit ClipboardPanelController(ClipboardService& service, Preferences* preferences = nullptr,
                                      Localization* localization = nullptr);
    ~ClipboardPanelController() override;

    ClipboardPanel& panel() { return panel_; }
    ClipboardViewModel& model() { return model_; }
    ClipboardView& view() { return *view_; }
    Preferences& preferences() { return preferences_; }

    // What to do with a picture the user wants to annotate.
    std::function<void(const QImage& picture)> onEditImage = [](const QImage&) {};

    bool isVisible() const { return panel_.isVisible(); }
    // Fresh list, placed under the pointer, key, keys watched. The time is
    // the input event's that asked (a hot key's press), 0 for now.
    void show(std::uint32_t eventTime = 0);
    void hide();
    // Visible: hides; else shows.
    void toggle(std::uint32_t eventTime = 0);

    void position();
    void installKeyMonitor();
    void removeKeyMonitor();
    bool hasKeyMonitor() const { return keyMonitor_ != nullptr; }

    void paste(const ClipItem& item, bool plain);
    // One key-down; true when the panel used it.
    bool handle(const desktop::KeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeKeyboard(std::uint32_t eventTime = 0);
    void keyboardLeft();

    Preferences& preferences_;
    ClipboardPanel panel_;
    ClipboardViewModel model_;
    ClipboardView* view_;
    std::unique_ptr<desktop::LocalKeyMonitor> keyMonitor_;
};

} // namespace quillmere

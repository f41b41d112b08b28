#pragma once

#include <QDialog>

#include <functional>

namespace quillmere {

// A window of the settings files: a title and a close button, a fixed size
// from its view, centred, following the interface language. Return presses
// the view's default button; Escape and the close button call `onEscape`
// (else they just close the window).
class SettingsWindow : public QDialog {
    Q_OBJECT

public:
    // `titleKey`: an English text key with static storage.
    SettingsWindow(const char* titleKey, QWidget* view);

    std::function<void()> onEscape;

    void reject() override;
};

} // namespace quillmere

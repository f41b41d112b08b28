#pragma once

#include "app/welcome/WelcomeView.h"

#include <QObject>
#include <QPointer>

namespace quillmere {

class WelcomeModel;

// The Welcome window: made at the first show and kept, so every showing
// reuses one window over the delegate's model.
class WelcomeWindow : public QObject {
    Q_OBJECT
public:
    WelcomeWindow(WelcomeModel& model, Preferences& preferences, Localization& localization, UserDefaults& defaults,
                  WelcomeView::Actions actions, QObject* parent = nullptr);
    ~WelcomeWindow() override;

    // Refreshes the model, then brings the window up and to the front.
    void show();
    void close();
    // Re-titles the window in the current language.
    void retitle();

    QWidget* window() const { return window_; }
    WelcomeView* view() const { return view_; }

private:
    QWidget* makeWindow();

    WelcomeModel& model_;
    Preferences& preferences_;
    Localization& localization_;
    UserDefaults& defaults_;
    WelcomeView::Actions actions_;
    QPointer<QWidget> window_;
    WelcomeView* view_ = nullptr;
};

} // namespace quillmere

#pragma once

#include "app/feedback/FeedbackForm.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace quillmere {

class FeedbackView;

// The one feedback window of the app: it owns the form, makes the window
// at the first show and keeps both, so a draft survives closing. While a
// message is on its way the window refuses to close.
class FeedbackWindow : public QObject {
    Q_OBJECT
public:
    explicit FeedbackWindow(QObject* parent = nullptr);
    explicit FeedbackWindow(FeedbackForm::Services services, QObject* parent = nullptr);
    ~FeedbackWindow() override;

    // Brings the window up and to the front, refreshing the device details
    // when it was hidden and re-titling it in the current language.
    void show();

    FeedbackForm& model() { return *model_; }
    // The window; none before the first show.
    QWidget* window() const { return window_; }
    FeedbackView* view() const { return view_; }

    // The window's questions when it is asked to close, and its last word.
    bool windowShouldClose() const;
    void windowWillClose();

private:
    QWidget* makeWindow();

    std::unique_ptr<FeedbackForm> model_;
    QPointer<QWidget> window_;
    // Inside the window, made and gone with it.
    FeedbackView* view_ = nullptr;
};

} // namespace quillmere

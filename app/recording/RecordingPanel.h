#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVariantAnimation;

namespace quillmere {

class RecordingState;

// The recording's control row: pulsing dot, clock or status, GIF mark,
// pause, Stop and cancel. Reads its state and writes through the actions.
class RecordingPanel final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> pause;
        std::function<void()> stop;
        std::function<void()> cancel;
    };

    RecordingPanel(RecordingState& state, Actions actions);

    // The status text: "Saving…"/"Making GIF…", the clock, or "in 3…".
    QString status() const;

    QToolButton* pauseButton() const { return pause_; }
    QToolButton* stopButton() const { return stop_; }
    QToolButton* cancelButton() const { return cancel_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* gifMark() const { return gifMark_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void refresh();

    RecordingState& state_;
    Actions actions_;
    QWidget* dot_;
    QLabel* status_;
    QLabel* gifMark_;
    QToolButton* pause_;
    QToolButton* stop_;
    QToolButton* cancel_;
    QVariantAnimation* pulse_;
    QPoint dragOffset_;
};

} // namespace quillmere

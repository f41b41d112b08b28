#pragma once

#include <QWidget>

class QLabel;

namespace quillmere {

// The small floating window in which the user presses a new chord. It
// shows the keys as chords are written everywhere else: "Ctrl+Alt+…" for
// the modifiers held so far, then the whole chord once its key is pressed,
// until a modifier goes down again.
class RecorderWindow : public QWidget {
    Q_OBJECT
public:
    explicit RecorderWindow(const QString& title);

    // A chord that was pressed, written out.
    void showChord(const QString& chord);
    QString shownChord() const;

signals:
    // The user closed the window (its close button).
    void closing(RecorderWindow* window);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The modifiers held, as Qt names them, after a modifier key went down
    // or up.
    void showHeld(Qt::KeyboardModifiers held);
    void write(const QString& chord);

    QLabel* chord_ = nullptr;
    bool wholeChord_ = false;
};

} // namespace quillmere

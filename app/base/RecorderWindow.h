#pragma once

#include <QWidget>

namespace quillmere {

// The small floating window in which the user presses a new chord.
class RecorderWindow : public QWidget {
    Q_OBJECT
public:
    explicit RecorderWindow(const QString& title);

signals:
    // The user closed the window (its close button).
    void closing(RecorderWindow* window);

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace quillmere

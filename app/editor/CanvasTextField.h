#pragma once

#include <QLineEdit>

namespace quillmere {

// The frameless field in which the canvas takes the words of a text mark or
// a retyped line. Return and Escape stop here: left to the line edit they
// would travel on to the canvas and the window, where Return means "Done".
class CanvasTextField : public QLineEdit {
    Q_OBJECT

public:
    explicit CanvasTextField(QWidget* parent = nullptr);

signals:
    void commitRequested();
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace quillmere

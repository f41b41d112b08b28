#pragma once

#include <QFrame>
#include <QPointer>

namespace quillmere {

// A small window that drops from a control and closes when the user clicks
// elsewhere or presses Escape; a click on its own control closes it
// without opening it again.
class Popover : public QFrame {
    Q_OBJECT

public:
    // The popover of `anchor`, showing `content` (which it takes).
    Popover(QWidget* anchor, QWidget* content);

    QWidget* content() const { return content_; }

    // Shows it under the anchor's bottom edge, centred, kept on its screen.
    void open();

signals:
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> anchor_;
    QWidget* content_;
};

} // namespace quillmere

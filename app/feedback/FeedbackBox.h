#pragma once

#include <QFrame>

namespace quillmere {

// The feedback window's box look: the text background in a rounded
// rectangle with a faint outline.
class FeedbackBox : public QFrame {
    Q_OBJECT
public:
    explicit FeedbackBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillmere

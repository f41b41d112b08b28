#pragma once

#include <QFrame>

namespace quillmere {

// The monitor panel's section look: a faint rounded fill behind 10 points
// of padding.
class SectionBox : public QFrame {
    Q_OBJECT
public:
    explicit SectionBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillmere

#pragma once

#include "core/capture/Watermark.h"

#include <QAbstractButton>

namespace quillmere {

// One of the nine places of a corner watermark: a small tile with a bar
// at the place it stands for, accented while it is the place in use.
class PositionCell : public QAbstractButton {
    Q_OBJECT

public:
    PositionCell(Watermark::Position position, QWidget* parent = nullptr);

    Watermark::Position position() const { return position_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Watermark::Position position_;
};

} // namespace quillmere

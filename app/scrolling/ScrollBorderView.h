#pragma once

#include <QBitmap>
#include <QWidget>

namespace quillmere {

// The dashed accent ring just outside a scrolling capture's area: the view
// fills a window 4 points larger than the area on every side and draws its
// line between 1 and 3 points outside the area. Nothing is filled.
class ScrollBorderView final : public QWidget {
public:
    explicit ScrollBorderView(QWidget* parent = nullptr);

    // The pixels the ring covers, for shaping its window: an X server
    // without a compositor shows transparent pixels black.
    static QBitmap ringMask(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillmere

#pragma once

#include <QAbstractButton>

#include <functional>

namespace quillmere {

// One square choice in the editor's bars: a 20-point picture on a faint
// rounded tile, ringed in the accent colour while it is the one in use.
class FillSwatch final : public QAbstractButton {
public:
    using PaintContent = std::function<void(QPainter& painter, const QRectF& area)>;

    FillSwatch(PaintContent content, QWidget* parent = nullptr);

    bool ringed() const { return ringed_; }
    void setRinged(bool ringed);
    void setContent(PaintContent content);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintContent content_;
    bool ringed_ = false;
};

} // namespace quillmere

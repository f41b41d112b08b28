#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <vector>

namespace quillmere {

// A graph of one history: a line through the values and, when filled, a
// fading area under it. The newest value sits at the right edge; sixty
// values span the whole width.
class AreaChart : public QWidget {
    Q_OBJECT
public:
    AreaChart(QColor tint, bool filled, QWidget* parent = nullptr);

    void setValues(std::vector<double> values, double ceiling);
    const std::vector<double>& values() const { return values_; }
    double ceiling() const { return ceiling_; }

    // Where each value lies in a graph of that size (y grows downwards).
    static std::vector<QPointF> points(const std::vector<double>& values, double ceiling, QSizeF size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint_;
    bool filled_;
    std::vector<double> values_;
    double ceiling_ = 1;
};

} // namespace quillmere

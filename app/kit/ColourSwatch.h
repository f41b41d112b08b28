#pragma once

#include <QAbstractButton>

#include <cstdint>

namespace quillmere {

// One colour to click: a small filled circle, ringed in the accent colour
// while it is the colour in use.
class ColourSwatch : public QAbstractButton {
    Q_OBJECT

public:
    ColourSwatch(std::uint32_t value, QWidget* parent = nullptr);

    std::uint32_t value() const { return value_; }
    bool ringed() const { return ringed_; }
    void setRinged(bool ringed);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t value_;
    bool ringed_ = false;
};

// The colour well: shows the colour in use and opens the colour panel.
class ColourWell : public QAbstractButton {
    Q_OBJECT

public:
    explicit ColourWell(QWidget* parent = nullptr);

    void setColour(std::uint32_t value);
    std::uint32_t colour() const { return value_; }

    QSize sizeHint() const override;

signals:
    // A colour chosen in the panel, as 0xRRGGBB.
    void picked(std::uint32_t value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();

    std::uint32_t value_ = 0;
};

} // namespace quillmere

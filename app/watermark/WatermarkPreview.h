#pragma once

#include "core/capture/Watermark.h"
#include "core/capture/WatermarkContext.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>

namespace quillmere {

// A watermark drawn, as captures get it, on a made-up application window
// that follows the light or dark appearance, shown as a small rounded
// thumbnail 150 points high.
class WatermarkPreview : public QWidget {
    Q_OBJECT

public:
    WatermarkPreview(Watermark watermark, QString userName, QWidget* parent = nullptr);

    void setWatermark(const Watermark& watermark);
    void setUserName(const QString& userName);
    // Draws the date and time of that moment in that zone instead of now,
    // for pictures that must come out the same every time.
    void setMoment(double secondsSince1970, std::string timeZone);

    // The sample window, 960 × 540 pixels, drawn once per appearance and
    // kept for the process (main thread only); none when it cannot be drawn.
    static std::optional<QImage> sample(bool dark);

    // The placeholder values of the sample: now and here (or the moment
    // set), the user's name, "Safari" and the sample's size.
    WatermarkContext context() const;

    // What the thumbnail shows now: the watermarked sample, or the bare one.
    const QImage& picture() const { return picture_; }
    bool dark() const { return dark_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void redraw();

    Watermark watermark_;
    QString userName_;
    std::optional<std::pair<double, std::string>> moment_;
    QImage picture_;
    bool dark_ = false;
};

} // namespace quillmere

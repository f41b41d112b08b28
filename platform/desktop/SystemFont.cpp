#include "platform/desktop/SystemFont.h"

#include <QFontDatabase>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace quillmere::desktop::SystemFont {

QString family()
{
    static const QString name = [] {
        const QString preferred = QStringLiteral("Inter");
        if (QFontDatabase::families().contains(preferred))
            return preferred;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return name;
}

int qtWeight(double weight)
{
    static constexpr std::array<std::pair<double, int>, 9> anchors = {{
        {-0.8, 100}, {-0.6, 200}, {-0.4, 300}, {0, 400}, {0.23, 500}, {0.3, 600}, {0.4, 700}, {0.56, 800}, {0.62, 900},
    }};
    if (!(weight > anchors.front().first))
        return anchors.front().second;
    for (std::size_t i = 1; i < anchors.size(); ++i) {
        const auto [x1, y1] = anchors[i];
        if (weight <= x1) {
            const auto [x0, y0] = anchors[i - 1];
            return static_cast<int>(std::lround(y0 + (weight - x0) / (x1 - x0) * (y1 - y0)));
        }
    }
    return anchors.back().second;
}

const QPaintDevice& referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835); // 72 dpi: a point is a pixel
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

QFont font(double pixels, double weight, const QPaintDevice* device)
{
    QFont f(family());
    const int dpi = device ? device->logicalDpiY() : referenceDevice().logicalDpiY();
    f.setPointSizeF(std::max(pixels, 0.01) * 72.0 / std::max(dpi, 1));
    f.setWeight(static_cast<QFont::Weight>(qtWeight(weight)));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

} // namespace quillmere::desktop::SystemFont

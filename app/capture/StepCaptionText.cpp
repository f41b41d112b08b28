#include "app/capture/StepCaptionText.h"

#include "app/base/Localization.h"
#include "platform/desktop/SystemFont.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace quillmere {

namespace {

constexpr double pixelSize = 28;
constexpr double boldWeight = 0.4;

// The text laid out in lines of at most `width`; each paragraph of the
// caption starts a new line.
struct Laid {
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    double height = 0;
};

Laid layOut(const QString& text, const QFont& font, int width, const QPaintDevice* device)
{
    Laid laid;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double y = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font, const_cast<QPaintDevice*>(device));
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition({0, y});
            y += line.height();
        }
        layout->endLayout();
        laid.paragraphs.push_back(std::move(layout));
    }
    laid.height = y;
    return laid;
}

} // namespace

StepCaptionText::StepCaptionText(bool simplifiedChinese)
    : font_(desktop::SystemFont::font(pixelSize, boldWeight))
{
    font_.setPixelSize(int(pixelSize));
    QStringList families{font_.family()};
    if (simplifiedChinese)
        families << QStringLiteral("Noto Sans CJK SC");
    families << QStringLiteral("Noto Sans CJK JP");
    font_.setFamilies(families);
}

bool StepCaptionText::interfaceIsSimplifiedChinese()
{
    Localization& localization = Localization::shared();
    std::string language = localization.currentLanguage();
    if (language.empty())
        language = localization.preferredLocalizations().front();
    return language == "zh-Hans";
}

double StepCaptionText::textHeight(std::string_view text, int width) const
{
    if (width <= 0)
        return 0;
    // Measured on a picture like the one drawn on, so both agree.
    const QImage device(1, 1, QImage::Format_RGBA8888);
    return layOut(QString::fromUtf8(text.data(), qsizetype(text.size())), font_, width, &device).height;
}

void StepCaptionText::drawText(std::string_view text, const CaptionBox& box, Bitmap& picture) const
{
    if (picture.empty() || box.width <= 0 || box.height <= 0)
        return;
    // Paints straight into the bitmap's pixels: RGBA, not premultiplied.
    QImage target(picture.pixels.data(), picture.width, picture.height, qsizetype(picture.rowBytes()),
                  QImage::Format_RGBA8888);
    const Laid laid = layOut(QString::fromUtf8(text.data(), qsizetype(text.size())), font_, box.width, &target);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(QRect(box.x, box.y, box.width, box.height));
    painter.setPen(Qt::black);
    for (const auto& layout : laid.paragraphs)
        layout->draw(&painter, QPointF(box.x, box.y));
}

} // namespace quillmere

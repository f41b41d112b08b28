#include "tests/platform/media/Pictures.h"

#include "app/kit/BitmapImage.h"

#include <QFont>
#include <QPainter>

namespace quillmere::testing {

QImage paperWithText(int width, int height, const std::vector<DrawnText>& texts)
{
    QImage paper(width, height, QImage::Format_RGBA8888);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    for (const auto& text : texts) {
        QFont font;
        font.setPixelSize(text.pixelSize);
        painter.setFont(font);
        painter.drawText(text.x, text.baseline, text.text);
    }
    return paper;
}

Bitmap toBitmapPicture(const QImage& image)
{
    return toBitmap(image);
}

void place(QImage& paper, const Bitmap& picture, int x, int y)
{
    QPainter painter(&paper);
    painter.drawImage(x, y, quillmere::toImage(picture));
}

} // namespace quillmere::testing

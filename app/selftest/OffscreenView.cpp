#include "app/selftest/OffscreenView.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace quillmere::SelfTest {

OffscreenView::OffscreenView(QSize size) : window_(std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint))
{
    window_->setAttribute(Qt::WA_DontShowOnScreen);
    window_->resize(size);
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
}

OffscreenView::~OffscreenView() = default;

void OffscreenView::put(QWidget* view)
{
    view_ = view;
    window_->layout()->addWidget(view);
}

void OffscreenView::settle(const Sinks& sinks)
{
    window_->ensurePolished();
    if (view_)
        view_->ensurePolished();
    window_->layout()->activate();
    sinks.wait(0.3, {});
}

double OffscreenView::fittingHeight() const
{
    if (!view_)
        return 0;
    const int width = window_->width();
    if (view_->hasHeightForWidth())
        return view_->heightForWidth(width);
    if (QLayout* layout = view_->layout(); layout && layout->hasHeightForWidth())
        return layout->totalHeightForWidth(width);
    return view_->sizeHint().height();
}

bool OffscreenView::save(const std::filesystem::path& file) const
{
    return view_ && savePicture(drawView(*view_), file);
}

QImage drawView(QWidget& view, const QRect& region)
{
    const QRect area = region.isNull() ? view.rect() : region;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1;
    QImage image(area.size() * ratio, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(area));
    return image;
}

bool savePicture(const QImage& picture, const std::filesystem::path& file)
{
    return !picture.isNull() && picture.save(QString::fromStdString(file.string()), "PNG");
}

} // namespace quillmere::SelfTest

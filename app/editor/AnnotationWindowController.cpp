#include "app/editor/AnnotationWindowController.h"

#include "app/editor/AnnotationModel.h"
#include "app/editor/EditorWindow.h"
#include "app/shell/L.h"
#include "app/shell/QuillmereLocale.h"
#include "core/capture/CaptureGeometry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmere {

QSize AnnotationWindowController::contentSize(QSize pixels, double scale, const std::optional<QSizeF>& visibleFrame)
{
    const QSizeF frame = visibleFrame.value_or(QSizeF(1440, 900));
    const double points = std::max(scale, 1.0);
    const Size picture{pixels.width() / points, pixels.height() / points};
    const Size box{0.85 * frame.width(), 0.8 * frame.height() - 50};
    Size fitted{0, 0};
    if (picture.width > 0 && picture.height > 0 && box.width > 0 && box.height > 0)
        fitted = CaptureGeometry::fit(picture, box);
    return {std::max(1080, int(fitted.width)), std::max(320, int(fitted.height)) + 50};
}

AnnotationWindowController::AnnotationWindowController(const QImage& image, double scale,
                                                       std::optional<Backdrop> backdrop,
                                                       std::optional<Watermark> watermark,
                                                       WatermarkContext watermarkContext, AnnotationActions actions)
{
    const std::optional<desktop::Screen> screen = [] {
        if (auto main = desktop::screens::main())
            return main;
        const auto all = desktop::screens::all();
        return all.empty() ? std::optional<desktop::Screen>{} : std::optional<desktop::Screen>{all.front()};
    }();

    model_ = std::make_unique<AnnotationModel>(std::move(watermarkContext),
                                               makeRect(0, 0, image.width(), image.height()));
    model_->setBackdrop(backdrop);
    model_->setWatermark(watermark);
    (void)actions;
    (void)scale;

    window_ = std::make_unique<EditorWindow>([this] { windowClosed(); });
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* placeholder = new QLabel(window_.get());
    placeholder->setAlignment(Qt::AlignCenter);
    layout->addWidget(placeholder, 1);

    window_->setWindowTitle(L("Annotate"));
    QPointer<EditorWindow> window = window_.get();
    QuillmereLocale::apply(window_.get(), [window] {
        if (window)
            window->setWindowTitle(L("Annotate"));
    });

    const QSize size = contentSize(image.size(), scale,
                                   screen ? std::optional<QSizeF>(QSizeF(screen->visibleFrame.size.width, screen->visibleFrame.size.height)) : std::nullopt);
    window_->setMinimumSize(minimumContentSize);
    window_->resize(size);
    if (screen) {
        const QRect area = desktop::screens::toQt(screen->visibleFrame);
        window_->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

AnnotationWindowController::~AnnotationWindowController() = default;

QWidget* AnnotationWindowController::window() const
{
    return window_.get();
}

void AnnotationWindowController::windowClosed()
{
    if (auto run = std::exchange(onClose, nullptr))
        run();
}

} // namespace quillmere

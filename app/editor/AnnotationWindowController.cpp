#include "app/editor/AnnotationWindowController.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/base/QuillmereLocale.h"
#include "app/editor/AnnotationEditorView.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/EditorWindow.h"
#include "app/imaging/BackdropRenderer.h"
#include "core/capture/CaptureGeometry.h"

#include <QGuiApplication>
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
    // The desktop picture only from the main screen; the size from the first one without it.
    const std::optional<desktop::Screen> main = desktop::screens::main();
    const std::optional<desktop::Screen> screen = [&main] {
        if (main)
            return main;
        const auto all = desktop::screens::all();
        return all.empty() ? std::optional<desktop::Screen>{} : std::optional<desktop::Screen>{all.front()};
    }();

    AnnotationModel::Setup setup;
    setup.image = image;
    setup.scale = scale;
    setup.backdrop = std::move(backdrop);
    setup.wallpaper = main ? BackdropRenderer::wallpaper(main) : std::nullopt;
    setup.remembers = true;
    setup.watermark = std::move(watermark);
    setup.watermarkContext = std::move(watermarkContext);
    // Shared, so recognition still running when the window goes keeps it alive.
    model_ = std::make_shared<AnnotationModel>(std::move(setup));

    window_ = std::make_unique<EditorWindow>([this] { windowClosed(); });
    // "Done" closes the window after the opener's close, while the controller lives.
    AnnotationActions viewActions = actions;
    viewActions.close = [close = std::move(actions.close), self = QPointer(this)] {
        if (close)
            close();
        if (self)
            self->window_->close();
    };
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new AnnotationEditorView(*model_, std::move(viewActions), Preferences::shared(), window_.get());
    layout->addWidget(view_, 1);

    window_->setWindowTitle(L("Annotate"));
    QPointer<EditorWindow> window = window_.get();
    QuillmereLocale::apply(window_.get(), [window] {
        if (window)
            window->setWindowTitle(L("Annotate"));
    });

    const QSize size = contentSize(image.size(), model_->scale(),
                                   screen ? std::optional<QSizeF>(QSizeF(screen->visibleFrame.size.width, screen->visibleFrame.size.height)) : std::nullopt);
    // Wider only where this desktop's fonts make the toolbar need it.
    window_->setMinimumSize(std::max(minimumContentSize.width(), view_->minimumSizeHint().width()),
                            minimumContentSize.height());
    window_->resize(size.expandedTo(window_->minimumSize()));
    if (screen) {
        const QRect area = desktop::screens::toQt(screen->visibleFrame);
        window_->move(area.center() - QPoint(window_->width() / 2, window_->height() / 2));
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

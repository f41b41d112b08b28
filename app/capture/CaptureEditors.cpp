// The capture controller's side of the annotation editor: opening editors,
// their callbacks, and the PNG and editable screenshot files.
#include "app/capture/CaptureController.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/capture/CapturePins.h"
#include "app/clipboard/ClipboardService.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationProjectFile.h"
#include "app/editor/AnnotationWindowController.h"
#include "app/kit/BitmapImage.h"
#include "app/kit/Toast.h"
#include "core/capture/CaptureGeometry.h"
#include "core/support/ImageCodec.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedFile.h"

#include <QDateTime>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <cctype>

namespace quillmere {

namespace {

namespace fs = std::filesystem;

// Files larger than this are no screenshot the app could have written.
constexpr std::size_t kMaxScreenshotBytes = std::size_t{1} << 30;

std::optional<image::Bytes> pngOf(const QImage& picture)
{
    const Bitmap bitmap = toBitmap(picture);
    if (bitmap.empty())
        return std::nullopt;
    image::Bytes png = image::encodePng(bitmap);
    if (png.empty())
        return std::nullopt;
    return png;
}

QString captureFileName(const char* extension)
{
    return QString::fromStdString(CaptureGeometry::fileName(double(QDateTime::currentMSecsSinceEpoch()) / 1000,
                                                            QString::fromUtf8(QTimeZone::systemTimeZoneId()).toStdString(),
                                                            extension));
}

// Holds an editor without keeping it alive, so a callback finds it while it is open.
struct WeakEditor {
    QPointer<AnnotationWindowController> controller;
};

std::string lowercased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

void CaptureController::annotate(const QImage& picture, double scale, const std::optional<Taken>& taken,
                                 const std::optional<AnnotationProjectState>& project)
{
    auto editor = std::make_shared<WeakEditor>();
    const QPointer<CaptureController> self(this);

    AnnotationActions actions;
    actions.copy = [self, editor](const QImage& finished) {
        if (!self)
            return;
        const auto png = pngOf(finished);
        if (!png)
            return;
        if (self->clipboard_)
            self->clipboard_->copyImage(*png);
        // The history keeps the edit without its watermark.
        image::Bytes history = *png;
        if (editor->controller && editor->controller->model().watermark()) {
            if (const auto bare = editor->controller->model().result(false)) {
                if (auto barePng = pngOf(*bare))
                    history = std::move(*barePng);
            }
        }
        if (self->clipboard_)
            self->clipboard_->recordCapture(history);
        Toast::show(L("Copied"), QStringLiteral("checkmark.circle.fill"));
    };
    actions.save = [self](const QImage& finished) {
        if (!self)
            return;
        if (const auto png = pngOf(finished))
            self->saveWithPanel(*png);
    };
    actions.pin = [self, scale](const QImage& finished) {
        if (self)
            self->pins().pin(finished, scale);
    };
    actions.close = [] {};
    actions.saveProject = [self](AnnotationModel& model) {
        if (self)
            self->saveProject(model);
    };

    // A watermarked capture opens bare, its background and watermark editable.
    const bool watermarked = taken && taken->watermarked();
    WatermarkContext context;
    if (watermarked) {
        context = taken->context;
    } else {
        context.date = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
        context.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId()).toStdString();
    }
    auto controller = std::make_unique<AnnotationWindowController>(
        watermarked ? taken->picture : picture, scale, watermarked ? taken->backdrop : std::nullopt,
        watermarked ? taken->watermark : std::nullopt, std::move(context), std::move(actions));
    if (project)
        controller->model().restore(*project);

    editor->controller = controller.get();
    const QPointer<AnnotationWindowController> opened = controller.get();
    controller->onClose = [self, opened] {
        if (!self || !opened)
            return;
        auto& list = self->editors_;
        const auto found = std::find_if(list.begin(), list.end(), [&](const auto& each) { return each.get() == opened; });
        if (found == list.end())
            return;
        // Freed on the next turn, never inside its own close.
        found->release()->deleteLater();
        list.erase(found);
    };

    QWidget* window = controller->window();
    editors_.push_back(std::move(controller));
    desktop::Workspace::shared().activateSelf();
    window->show();
    window->raise();
    window->activateWindow();
}

std::vector<AnnotationModel*> CaptureController::editorModelsForTesting() const
{
    std::vector<AnnotationModel*> models;
    for (const auto& editor : editors_)
        models.push_back(&editor->model());
    return models;
}

void CaptureController::saveWithPanel(const std::vector<std::uint8_t>& png)
{
    desktop::Workspace::shared().activateSelf();
    const auto chosen = panels_.save ? panels_.save({ScreenshotPanels::SaveRequest::Kind::png, captureFileName("png"),
                                                     preferences().captureFolder(), QString()})
                                     : std::nullopt;
    if (!chosen)
        return;
    try {
        writeFileAtomically(*chosen, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), 0644);
    } catch (const std::exception& error) {
        report(error);
    }
}

void CaptureController::saveProject(AnnotationModel& model)
{
    const auto chosen = panels_.save
        ? panels_.save({ScreenshotPanels::SaveRequest::Kind::editable, captureFileName("quillmere"),
                        preferences().captureFolder(),
                        L("Editable files include the original, even under redactions and outside the crop. Export PNG to share.")})
        : std::nullopt;
    if (!chosen)
        return;
    try {
        // Encoded whole before the file is touched; the write replaces it in one step.
        const std::string bytes = AnnotationProjectFile::encode(model);
        writeFileAtomically(*chosen, bytes, 0644);
    } catch (const std::exception&) {
        Toast::show(L("Could not save screenshot."), QStringLiteral("exclamationmark.triangle.fill"));
    }
}

void CaptureController::openScreenshot()
{
    desktop::Workspace::shared().activateSelf();
    if (const auto chosen = panels_.open ? panels_.open(preferences().captureFolder()) : std::nullopt)
        openScreenshot(*chosen);
}

void CaptureController::openScreenshot(const std::filesystem::path& file)
{
    try {
        if (lowercased(file.extension().string()) == ".png") {
            const auto bytes = readBoundedFile(file, kMaxScreenshotBytes);
            if (!bytes)
                throw std::runtime_error("unreadable");
            const auto bitmap = image::decodePng(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
                image::PixelBudget::picture());
            if (!bitmap)
                throw std::runtime_error("no picture");
            const QImage picture = toImage(*bitmap);
            if (picture.isNull())
                throw std::runtime_error("no picture");
            annotate(picture, 1, std::nullopt, std::nullopt);
            return;
        }
        const AnnotationProjectFile::Opened opened = AnnotationProjectFile::read(file);
        annotate(opened.picture, opened.state.scale, std::nullopt, opened.state);
    } catch (const std::exception&) {
        Toast::show(L("Could not open screenshot."), QStringLiteral("exclamationmark.triangle.fill"));
    }
}

} // namespace quillmere

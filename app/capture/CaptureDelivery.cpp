#include "app/capture/CaptureDelivery.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/clipboard/ClipboardService.h"
#include "app/imaging/BackdropRenderer.h"
#include "app/kit/BitmapImage.h"
#include "app/kit/Toast.h"
#include "platform/desktop/Sound.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimeZone>

namespace quillmere {

namespace {

// Runs on the main thread later, and not at all once `owner` is gone.
template <class Work>
void onMain(QObject* owner, Work work)
{
    QMetaObject::invokeMethod(owner, std::move(work), Qt::QueuedConnection);
}

// None when there is nothing to encode or the encoder fails.
std::optional<image::Bytes> encoded(const Bitmap& bitmap, image::Bytes (*encode)(const Bitmap&))
{
    if (bitmap.empty())
        return std::nullopt;
    image::Bytes bytes = encode(bitmap);
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

std::optional<std::string> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
}

} // namespace

CaptureDelivery::CaptureDelivery(CaptureController& controller, ClipboardService* clipboard, Preferences* preferences)
    : controller_(controller)
    , clipboard_(clipboard)
    , preferences_(preferences)
{
    // Finding details and composing are what the user waits for.
    redaction_.setThreadPriority(QThread::HighPriority);
    composing_.setThreadPriority(QThread::HighestPriority);
    history_.setThreadPriority(QThread::LowPriority);
}

CaptureDelivery::~CaptureDelivery()
{
    waitForTesting();
}

void CaptureDelivery::waitForTesting()
{
    redaction_.waitForDone();
    composing_.waitForDone();
    history_.waitForDone();
}

Preferences& CaptureDelivery::preferences() const
{
    return preferences_ ? *preferences_ : Preferences::shared();
}

void CaptureDelivery::finishImage(QImage picture, const CaptureContext& context)
{
    std::optional<Uuid> step;
    if (steps_.reserve)
        step = steps_.reserve();
    if (!preferences().autoRedact()) {
        deliverImage(std::move(picture), context, step);
        return;
    }
    hideDetails(std::move(picture), context, step);
}

void CaptureDelivery::hideDetails(QImage picture, const CaptureContext& context, std::optional<Uuid> step)
{
    redaction_.start([this, picture = std::move(picture), context, step] {
        Redacted result = redacted(picture);
        onMain(this, [this, result = std::move(result), context, step]() mutable {
            deliverImage(std::move(result.picture), context, step);
            if (result.count == 1)
                Toast::show(L("Hid 1 private detail"), QStringLiteral("eye.slash"));
            else if (result.count > 1)
                Toast::show(L("Hid %d private details", result.count), QStringLiteral("eye.slash"));
        });
    });
}

void CaptureDelivery::deliverImage(QImage picture, const CaptureContext& context, std::optional<Uuid> step)
{
    Preferences& settings = preferences();
    if (settings.captureSound())
        desktop::sound::shutter();
    std::optional<Backdrop> backdrop;
    std::optional<QImage> wallpaper;
    if (settings.backdropAlways()) {
        backdrop = settings.backdrop();
        wallpaper = BackdropRenderer::wallpaper(context.screen);
    }
    const double scale = context.screen.backingScale;
    const WatermarkContext marks{double(QDateTime::currentMSecsSinceEpoch()) / 1000,
                                 QString::fromUtf8(QTimeZone::systemTimeZoneId()).toStdString(),
                                 nonEmpty(settings.watermarkUserName()),
                                 context.sourceApp ? nonEmpty(*context.sourceApp) : std::nullopt, std::nullopt};
    Taken taken{std::move(picture), std::move(backdrop), settings.autoWatermark(), marks, {}};
    taken.framed = taken.picture;
    QElapsedTimer started;
    started.start();
    composing_.start([this, taken = std::move(taken), scale, wallpaper = std::move(wallpaper), step,
                      screen = context.screen, started]() mutable {
        Composed composed = compose(std::move(taken), scale, wallpaper);
        // The pasteboard makes the TIFF form itself, only for a reader that asks.
        std::optional<Png> png = encoded(toBitmap(composed.output), image::encodePng);
        if (!png) {
            onMain(this, [this, step] { completeStep(step, std::nullopt); });
            return;
        }
        const double seconds = double(started.nsecsElapsed()) / 1e9;
        onMain(this, [this, composed = std::move(composed), png = std::move(*png), step, screen, seconds] {
            completeStep(step, png);
            lastDeliverySeconds_ = seconds;
            handOver(composed.output, png, std::nullopt, screen, composed.taken);
        });
    });
}

void CaptureDelivery::completeStep(const std::optional<Uuid>& step, std::optional<Png> png)
{
    if (step && steps_.complete)
        steps_.complete(*step, std::move(png));
}

void CaptureDelivery::handOver(const QImage& output, const Png& png, const std::optional<Png>& tiff,
                               const desktop::Screen& screen, const std::optional<Taken>& taken)
{
    Preferences& settings = preferences();
    if (settings.captureCopy() && clipboard_)
        clipboard_->copyImage(png, tiff);
    recordHistory(png, taken);
    std::optional<std::filesystem::path> saved;
    if (settings.captureSave())
        saved = save(png, settings.captureFolder());
    if (settings.captureOpenEditor() && annotate_) {
        annotate_(output, screen.backingScale, taken);
        return;
    }
    if (settings.capturePreview() && showPreview_ && taken) {
        showPreview_(output, png, screen, saved, *taken);
        return;
    }
    // A failed save has shown its own message; this one would hide it.
    if (!settings.captureCopy() && !settings.captureSave() && settings.captureToHistory())
        Toast::show(L("Screenshot added to history"), QStringLiteral("checkmark.circle.fill"));
}

std::optional<CaptureDelivery::Png> CaptureDelivery::pngOf(const QImage& picture)
{
    return encoded(toBitmap(picture), image::encodePng);
}

void CaptureDelivery::recordHistory(const Png& png, const std::optional<Taken>& taken)
{
    if (!taken || !taken->watermarked()) {
        if (clipboard_)
            clipboard_->recordCapture(png);
        return;
    }
    history_.start([this, framed = taken->framed] {
        std::optional<Png> bare = pngOf(framed);
        if (!bare)
            return;
        onMain(this, [this, bare = std::move(*bare)] {
            if (clipboard_)
                clipboard_->recordCapture(bare);
        });
    });
}

} // namespace quillmere

#include "app/capture/CapturePreviews.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CaptureDelivery.h"
#include "app/capture/CapturePins.h"
#include "app/capture/CapturePreview.h"
#include "app/capture/PreviewView.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/PasteboardWriting.h"
#include "app/imaging/BackdropRenderer.h"
#include "app/kit/BitmapImage.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/MenuAction.h"
#include "app/kit/Toast.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Sharing.h"
#include "platform/desktop/Workspace.h"
#include "platform/media/CodeReader.h"

#include <QMenu>
#include <QThread>

#include <algorithm>

namespace quillmere {

namespace {

using Shown = std::shared_ptr<QPointer<CapturePreview>>;

void dismiss(const Shown& shown)
{
    if (*shown)
        (*shown)->dismiss();
}

} // namespace

CapturePreviews::CapturePreviews(CaptureController& controller)
    : controller_(controller)
{
    codes_.setThreadPriority(QThread::LowPriority);
    redaction_.setThreadPriority(QThread::HighPriority);
}

CapturePreviews::~CapturePreviews()
{
    waitForTesting();
    for (CapturePreview* preview : previews_)
        preview->onClose = nullptr;
}

void CapturePreviews::waitForTesting()
{
    codes_.waitForDone();
    redaction_.waitForDone();
}

void CapturePreviews::showPreview(const QImage& picture, const Png& png, const desktop::Screen& screen,
                                  const std::optional<std::filesystem::path>& saved, const std::optional<Taken>& taken)
{
    const double scale = screen.backingScale > 0 ? screen.backingScale : 1;
    const std::optional<std::filesystem::path> file = saved ? saved : CaptureDelivery::temporaryFile(png);
    // Filled in before the thumbnail can be shown; every action reaches it here.
    auto shown = std::make_shared<QPointer<CapturePreview>>();
    QPointer<CapturePreviews> self(this);

    PreviewActions actions;
    actions.copy = [self, png, shown] {
        if (!self)
            return;
        if (ClipboardService* clipboard = self->controller_.clipboard())
            clipboard->copyImage(png, std::nullopt);
        Toast::show(L("Copied"), QStringLiteral("checkmark.circle.fill"));
        dismiss(shown);
    };
    actions.save = [self, png, shown] {
        if (!self)
            return;
        const auto placed = self->controller_.delivery().save(png, self->controller_.settings().captureFolder());
        if (placed)
            Toast::show(L("Saved to %@", placed->parent_path().filename().string()),
                        QStringLiteral("checkmark.circle.fill"));
        dismiss(shown);
    };
    actions.annotate = [self, picture, scale, taken, shown] {
        dismiss(shown);
        if (self && self->controller_.delivery().annotator())
            self->controller_.delivery().annotator()(picture, scale, taken);
    };
    actions.pin = [self, picture, scale, taken, shown] {
        dismiss(shown);
        if (!self)
            return;
        const bool bare = taken && taken->watermarked() && !self->controller_.settings().watermarkOnPins();
        self->controller_.pins().pin(bare ? taken->framed : picture, scale);
    };
    actions.close = [] {};
    actions.quick = quickButtons(picture, scale, screen, file, taken, shown);

    auto* preview = new CapturePreview(picture, scale, file, std::move(actions));
    *shown = preview;
    readCodes(picture, shown);
    add(preview, screen);
}

void CapturePreviews::add(CapturePreview* preview, const desktop::Screen& screen)
{
    preview->setParent(this);
    QPointer<CapturePreviews> self(this);
    QPointer<CapturePreview> weak(preview);
    preview->onClose = [self, weak] {
        if (!self || !weak)
            return;
        auto& list = self->previews_;
        list.erase(std::remove(list.begin(), list.end(), weak.data()), list.end());
        weak->deleteLater();
    };
    previews_.push_back(preview);
    preview->show(screen, int(previews_.size()) - 1);
}

std::vector<PreviewButton> CapturePreviews::quickButtons(const QImage& picture, double scale,
                                                         const desktop::Screen& screen,
                                                         const std::optional<std::filesystem::path>& file,
                                                         const std::optional<Taken>& taken, Shown shown)
{
    QPointer<CapturePreviews> self(this);
    return {
        {QStringLiteral("Share…"), QStringLiteral("square.and.arrow.up"),
         [shown, file, picture, scale] {
             if (!*shown)
                 return;
             FloatingPanel& panel = (*shown)->panel();
             desktop::Workspace::shared().activateSelf();
             panel.makeKey();
             QImage points = picture;
             points.setDevicePixelRatio(scale);
             share((*shown)->view(), file, points);
         }},
        {QStringLiteral("Copy the text in it"), QStringLiteral("text.viewfinder"),
         [self, picture] {
             if (self)
                 self->controller_.recognize(picture, false);
         }},
        {QStringLiteral("Text Tools"), QStringLiteral("text.badge.plus"),
         [self, picture, screen, shown] {
             dismiss(shown);
             if (self && self->showTextTools_)
                 self->showTextTools_(picture, screen);
         }},
        {QStringLiteral("Hide private details"), QStringLiteral("eye.slash"),
         [self, picture, screen, taken, shown] {
             dismiss(shown);
             if (self)
                 self->redactAgain(picture, screen, taken);
         }},
        {QStringLiteral("Put on a background"), QStringLiteral("photo.artframe"),
         [self, picture, scale, screen, taken, shown] {
             dismiss(shown);
             if (self)
                 self->putOnBackground(picture, scale, screen, taken);
         }},
    };
}

std::vector<std::pair<QString, std::function<void()>>> CapturePreviews::shareEntries(
    const std::optional<std::filesystem::path>& file, const QImage& picture)
{
    // No share sheet here: open with a program, mail it, or copy it.
    std::vector<std::pair<QString, std::function<void()>>> entries;
    if (file) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file->string()));
        entries.emplace_back(L("Open With…"), [url] { desktop::sharing::share(desktop::sharing::Service::openWith, url); });
        entries.emplace_back(L("Send by E-mail…"), [url] { desktop::sharing::share(desktop::sharing::Service::email, url); });
        entries.emplace_back(L("Copy File"), [url] {
            desktop::PasteboardItem item;
            item.setString(desktop::pasteboardType::fileURL, url.toString(QUrl::FullyEncoded).toStdString());
            desktop::Pasteboard& pasteboard = desktop::Pasteboard::general();
            pasteboard.clearContents();
            pasteboard.writeItems({item});
        });
    } else {
        entries.emplace_back(L("Copy Image"), [picture] {
            if (const auto png = CaptureDelivery::pngOf(picture)) {
                desktop::Pasteboard& pasteboard = desktop::Pasteboard::general();
                pasteboard.clearContents();
                pasteboard.writeItems({pictureItem(*png, std::nullopt)});
            }
        });
    }
    return entries;
}

std::vector<QString> CapturePreviews::shareTitles(const std::optional<std::filesystem::path>& file)
{
    std::vector<QString> titles;
    for (const auto& entry : shareEntries(file, QImage()))
        titles.push_back(entry.first);
    return titles;
}

void CapturePreviews::share(QWidget& anchor, const std::optional<std::filesystem::path>& file, const QImage& picture)
{
    auto* menu = new QMenu(&anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName("shareMenu");
    for (auto& [title, action] : shareEntries(file, picture))
        MenuAction::addItem(*menu, title, std::move(action));
    // A 30 × 30 square at the top-left corner; the menu opens to its left.
    const QPoint corner = anchor.mapToGlobal(QPoint(0, 0));
    const QSize size = menu->sizeHint();
    menu->popup(QPoint(corner.x() - size.width(), corner.y()));
}

void CapturePreviews::putOnBackground(const QImage& picture, double scale, const desktop::Screen& screen,
                                      const std::optional<Taken>& taken)
{
    const Backdrop backdrop = controller_.settings().backdrop();
    if (taken && taken->watermarked()) {
        Taken changed = *taken;
        changed.backdrop = backdrop;
        replaceCapture(std::move(changed), screen);
        return;
    }
    const auto drawn = BackdropRenderer::render(picture, backdrop, scale, BackdropRenderer::wallpaper(screen),
                                                std::nullopt);
    if (drawn)
        replaceCapture(*drawn, screen);
}

void CapturePreviews::readCodes(const QImage& picture, Shown shown)
{
    QPointer<CapturePreviews> self(this);
    codes_.start([self, picture, shown] {
        const Bitmap bitmap = toBitmap(picture);
        std::vector<CodeReader::Code> codes = CodeReader::read(bitmap);
        if (codes.empty()) {
            QThread::msleep(300);
            codes = CodeReader::read(bitmap);
        }
        std::optional<QUrl> link;
        for (const CodeReader::Code& code : codes)
            if (const auto url = code.url()) {
                link = QUrl(QString::fromStdString(*url));
                break;
            }
        if (!link || !self)
            return;
        QMetaObject::invokeMethod(self, [shown, link = *link] {
            CapturePreview* preview = *shown;
            if (!preview || preview->dismissed() || !preview->panel().isVisible())
                return;
            preview->extras().append(
                {L("Open %@", link.host()), QStringLiteral("qrcode"), [link] { desktop::Workspace::shared().open(link); }});
        }, Qt::QueuedConnection);
    });
}

bool CapturePreviews::replaceCapture(const QImage& picture, const desktop::Screen& screen)
{
    return deliverAgain(picture, screen, std::nullopt);
}

bool CapturePreviews::replaceCapture(Taken taken, const desktop::Screen& screen)
{
    const double scale = screen.backingScale > 0 ? screen.backingScale : 1;
    std::optional<QImage> wallpaper;
    if (taken.backdrop)
        wallpaper = BackdropRenderer::wallpaper(screen);
    CaptureDelivery::Composed composed = CaptureDelivery::compose(std::move(taken), scale, wallpaper);
    return deliverAgain(composed.output, screen, std::move(composed.taken));
}

bool CapturePreviews::deliverAgain(const QImage& output, const desktop::Screen& screen,
                                   const std::optional<Taken>& taken)
{
    const std::optional<Png> png = CaptureDelivery::pngOf(output);
    if (!png)
        return false;
    ClipboardService* clipboard = controller_.clipboard();
    if (controller_.settings().captureCopy() && clipboard)
        clipboard->copyImage(*png, std::nullopt);
    if (taken)
        controller_.delivery().recordHistory(*png, taken);
    else if (clipboard)
        clipboard->recordCapture(*png);
    lastReplaced_ = output;
    showPreview(output, *png, screen, std::nullopt, taken);
    return true;
}

void CapturePreviews::redactAgain(const QImage& picture, const desktop::Screen& screen,
                                  const std::optional<Taken>& taken)
{
    const bool watermarked = taken && taken->watermarked();
    const QImage source = watermarked ? taken->picture : picture;
    const std::optional<Taken> work = watermarked ? taken : std::nullopt;
    QPointer<CapturePreviews> self(this);
    redaction_.start([self, source, work, screen] {
        CaptureDelivery::Redacted result = CaptureDelivery::redacted(source);
        if (!self)
            return;
        QMetaObject::invokeMethod(self, [self, result = std::move(result), work, screen]() mutable {
            if (result.count < 1) {
                Toast::show(L("Nothing private found"), QStringLiteral("eye.slash"));
                return;
            }
            bool delivered = false;
            if (work) {
                Taken changed = *work;
                changed.picture = std::move(result.picture);
                delivered = self->replaceCapture(std::move(changed), screen);
            } else {
                delivered = self->replaceCapture(result.picture, screen);
            }
            // Saying the details are hidden while the unredacted picture stays would mislead.
            if (!delivered)
                return;
            if (result.count == 1)
                Toast::show(L("Hid 1 private detail"), QStringLiteral("eye.slash"));
            else
                Toast::show(L("Hid %d private details", result.count), QStringLiteral("eye.slash"));
        }, Qt::QueuedConnection);
    });
}

void CapturePreviews::dismissAll()
{
    const std::vector<CapturePreview*> open = previews_;
    for (CapturePreview* preview : open)
        preview->dismiss();
}

std::vector<QString> CapturePreviews::quickTitlesForTesting() const
{
    std::vector<QString> titles;
    if (!previews_.empty())
        for (const PreviewButton& button : previews_.back()->extras().quick())
            titles.push_back(button.title);
    return titles;
}

} // namespace quillmere

#include "app/recording/CaptureRecording.h"

#include "app/base/L.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CapturePreview.h"
#include "app/capture/CapturePreviews.h"
#include "app/capture/PreviewView.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "core/capture/RecordingPlan.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/Workspace.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace quillmere {

void CaptureRecording::showThumbnail(const Delivered& delivered)
{
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(delivered.file.string()));
    const double scale = delivered.screen.backingScale > 0 ? delivered.screen.backingScale : 1;
    QImage image = delivered.poster ? *delivered.poster
                                    : desktop::symbolImage("film", QSize(int(160 * scale), int(120 * scale)), Qt::white);
    const QString time = QString::fromStdString(RecordingPlan::timecode(delivered.duration));
    const QString badge = delivered.gif ? QStringLiteral("GIF · ") + time : time;
    // Filled in once the thumbnail exists; the buttons close it through this.
    auto shown = std::make_shared<QPointer<CapturePreview>>();
    const auto close = [shown] {
        if (*shown)
            (*shown)->dismiss();
    };
    QPointer<CaptureRecording> self(this);
    const std::filesystem::path file = delivered.file;
    const desktop::Screen screen = delivered.screen;

    CapturePreview::Rows rows{
        {{QStringLiteral("Copy"), QStringLiteral("doc.on.doc"),
          [self, file, close] {
              if (self)
                  self->putOnPasteboard(file);
              Toast::show(L("Copied"), QStringLiteral("checkmark.circle.fill"));
              close();
          }},
         {QStringLiteral("Show"), QStringLiteral("folder"),
          [url, close] {
              desktop::Workspace::shared().reveal({url});
              close();
          }}},
        {{QStringLiteral("Open"), QStringLiteral("play.fill"), [url, close] {
              desktop::Workspace::shared().open(url);
              close();
          }}},
    };
    if (!delivered.gif)
        rows[1].push_back({QStringLiteral("Make GIF"), QStringLiteral("photo.stack"), [self, file, screen, close] {
                               close();
                               if (self)
                                   self->makeGIF(file, screen);
                           }});
    std::vector<PreviewButton> quick{
        {QStringLiteral("Share…"), QStringLiteral("square.and.arrow.up"), [shown, file, image] {
             if (!*shown)
                 return;
             desktop::Workspace::shared().activateSelf();
             (*shown)->panel().makeKey();
             CapturePreviews::share((*shown)->view(), file, image);
         }}};

    auto* preview = new CapturePreview(image, scale, file, badge, std::move(rows), std::move(quick), [] {},
                                       [url] { desktop::Workspace::shared().open(url); });
    *shown = preview;
    capture_.previews().add(preview, screen);
}

} // namespace quillmere

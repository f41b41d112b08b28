#include "app/recording/CaptureRecording.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/kit/Toast.h"
#include "app/recording/GIFMaker.h"
#include "app/recording/RecordingFailure.h"
#include "app/recording/RecordingFiles.h"
#include "core/capture/CaptureGeometry.h"
#include "core/capture/RecordingPlan.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Sound.h"
#include "platform/media/MovieReader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QTimeZone>
#include <QUrl>

#include <thread>

namespace quillmere {
namespace {

constexpr int gifMaxFPS = 30;

QSize videoSize(desktop::Size points, double scale)
{
    const Size size = RecordingPlan::videoSize(Size{points.width * scale, points.height * scale}, CaptureRecording::maxVideoSide);
    return QSize(static_cast<int>(size.width), static_cast<int>(size.height));
}

std::unique_ptr<ScreenRecorder> makeRecorder(desktop::StreamTarget target, QSize size,
    const CaptureRecording::RecorderSettings& settings, std::vector<const QWidget*> letThrough)
{
    if (size.width() < 2 || size.height() < 2)
        throw RecordingFailure::nothingRecorded();
    ScreenRecorder::Options options;
    options.target = std::move(target);
    options.size = size;
    options.fps = settings.fps;
    options.showsCursor = settings.showsCursor;
    options.sound = settings.sound;
    options.url = settings.url;
    options.letThrough = std::move(letThrough);
    return std::make_unique<ScreenRecorder>(std::move(options));
}

std::string localTimeZone()
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId()).toStdString();
}

double movieDuration(const std::filesystem::path& movie)
{
    try {
        return media::MovieReader(movie).duration();
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

CaptureRecording::CaptureRecording(CaptureController& capture, Preferences& preferences)
    : capture_(capture), preferences_(preferences), timers_(&Timers::real())
{
    showPreview_ = [this](const Delivered& delivered) { showThumbnail(delivered); };
    capture_.setDiscardRecording([this] {
        if (recording_)
            recording_->finish(false);
    });
}

CaptureRecording::~CaptureRecording()
{
    capture_.setDiscardRecording({});
}

void CaptureRecording::record(bool gif)
{
    if (recording_) {
        recording_->finish(true);
        return;
    }
    const QString prompt = gif ? L("Drag an area to record as a GIF") : L("Drag an area to record");
    if (capture_.busy() || capture_.session())
        return;
    capture_.markBusy();
    capture_.noteSourceApp();
    QPointer<CaptureRecording> self(this);
    capture_.choose(SelectionMode::area, true, prompt, [self, gif](Selection selection) {
        if (!self)
            return;
        Preferences& p = self->preferences_;
        RecorderSettings settings;
        settings.fps = gif ? std::min(p.recordFPS(), gifMaxFPS) : p.recordFPS();
        settings.showsCursor = p.recordCursor();
        try {
            settings.url = RecordingFiles::recordingURL();
        } catch (const std::exception& error) {
            if (selection.kind != Selection::Kind::cancelled)
                self->capture_.report(error);
            return;
        }
        const RecordingOverlay::Options overlay{p.recordShowClicks(), p.recordShowKeys()};
        if (!gif)
            settings.sound = (p.recordSystemAudio() ? ScreenRecorder::Sound::systemAudio : 0)
                | (p.recordMicrophone() ? ScreenRecorder::Sound::microphone : 0);
        const desktop::Screen& screen = selection.shot.screen;
        switch (selection.kind) {
        case Selection::Kind::cancelled:
            return;
        case Selection::Kind::area: {
            const desktop::Rect rect{{selection.rect.minX(), selection.rect.minY()}, {selection.rect.width(), selection.rect.height()}};
            if (screen.displayID != 0)
                p.setLastArea(LastArea{screen.displayID, selection.rect});
            self->startRecording(screen, rect, gif, p.recordCountdown(), overlay, areaStart(screen, rect, settings));
            return;
        }
        case Selection::Kind::window: {
            const desktop::Rect rect{{selection.rect.minX(), selection.rect.minY()}, {selection.rect.width(), selection.rect.height()}};
            self->startRecording(screen, rect, gif, p.recordCountdown(), std::nullopt,
                windowStart(screen, selection.windowNumber, rect.size, settings));
            return;
        }
        case Selection::Kind::screen:
            self->startRecording(screen, std::nullopt, gif, p.recordCountdown(), overlay, displayStart(screen, settings));
            return;
        }
    });
}

RecordingSession::Start CaptureRecording::areaStart(const desktop::Screen& screen, desktop::Rect rect, RecorderSettings settings)
{
    return [screen, rect, settings](std::vector<const QWidget*> letThrough) {
        return makeRecorder(desktop::StreamTarget{screen, rect, std::nullopt}, videoSize(rect.size, screen.backingScale),
            settings, std::move(letThrough));
    };
}

RecordingSession::Start CaptureRecording::windowStart(const desktop::Screen& screen, std::uint32_t window,
    desktop::Size size, RecorderSettings settings)
{
    return [screen, window, size, settings](std::vector<const QWidget*>) {
        return makeRecorder(desktop::StreamTarget{screen, std::nullopt, window}, videoSize(size, screen.backingScale),
            settings, {});
    };
}

RecordingSession::Start CaptureRecording::displayStart(const desktop::Screen& screen, RecorderSettings settings)
{
    return [screen, settings](std::vector<const QWidget*> letThrough) {
        return makeRecorder(desktop::StreamTarget{screen, std::nullopt, std::nullopt},
            videoSize(screen.frame.size, screen.backingScale), settings, std::move(letThrough));
    };
}

void CaptureRecording::startRecording(const desktop::Screen& screen, std::optional<desktop::Rect> area, bool gif,
    int countdown, std::optional<RecordingOverlay::Options> overlay, RecordingSession::Start start)
{
    if (recording_)
        return;
    std::optional<desktop::Rect> global;
    if (area)
        global = desktop::Rect{{area->minX() + screen.frame.minX(), area->minY() + screen.frame.minY()}, area->size};
    std::unique_ptr<RecordingOverlay> clicksAndKeys;
    if (overlay && (overlay->clicks || overlay->keys))
        clicksAndKeys = std::make_unique<RecordingOverlay>(global ? *global : screen.frame, *overlay, *timers_, reduceMotion_);
    QPointer<CaptureRecording> self(this);
    recording_ = std::make_unique<RecordingSession>(screen, global, std::move(start),
        [self, gif, screen](RecordingSession::Outcome outcome) {
            if (self)
                self->completed(std::move(outcome), gif, screen);
        },
        gif, std::max(0, countdown), std::move(clicksAndKeys), *timers_);
    recording_->begin();
}

void CaptureRecording::completed(RecordingSession::Outcome outcome, bool gif, const desktop::Screen& screen)
{
    // The session is done; it goes once this call has left it.
    if (recording_)
        recording_.release()->deleteLater();
    if (outcome.failure) {
        try {
            std::rethrow_exception(outcome.failure);
        } catch (const std::exception& error) {
            capture_.report(error);
        } catch (...) {
        }
        return;
    }
    if (outcome.movie)
        finishRecording(*outcome.movie, gif, screen);
}

void CaptureRecording::inBackground(std::function<std::function<void()>()> work)
{
    QPointer<CaptureRecording> self(this);
    std::thread([self, work = std::move(work)] {
        std::function<void()> then = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, then = std::move(then)] {
                if (self)
                    then();
            },
            Qt::QueuedConnection);
    }).detach();
}

void CaptureRecording::finishRecording(const ScreenRecorder::Result& movie, bool gif, const desktop::Screen& screen)
{
    if (preferences_.captureSound())
        desktop::sound::shutter();
    if (!gif) {
        inBackground([this, movie, screen] {
            auto poster = GIFMaker::poster(movie.url);
            return [this, movie, screen, poster] { deliver(movie.url, poster, movie, false, {}, screen); };
        });
        return;
    }
    Toast::show(L("Making GIF…"), QStringLiteral("photo.stack"));
    auto gifFile = movie.url;
    gifFile.replace_extension(".gif");
    inBackground([this, movie, screen, gifFile] {
        std::exception_ptr failure;
        try {
            GIFMaker::make(movie.url, gifFile, gifFPS, gifMaxWidth);
        } catch (...) {
            failure = std::current_exception();
        }
        std::optional<QImage> poster = failure ? GIFMaker::poster(movie.url) : std::nullopt;
        if (!failure) {
            QImage first(QString::fromStdString(gifFile.string()));
            if (!first.isNull())
                poster = first;
        }
        return [this, movie, screen, gifFile, failure, poster] {
            if (failure) {
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& error) {
                    capture_.report(error); // delivered as a movie instead
                }
                deliver(movie.url, poster, movie, false, {}, screen);
                return;
            }
            deliver(gifFile, poster, movie, true, movie.url, screen);
        };
    });
}

void CaptureRecording::deliver(std::filesystem::path target, std::optional<QImage> poster,
    const ScreenRecorder::Result& movie, bool gifMade, const std::filesystem::path& temporaryMovie,
    const desktop::Screen& screen)
{
    const auto kept = keepRecording(target);
    if (!kept)
        return;
    if (gifMade) {
        std::error_code ignored;
        std::filesystem::remove(temporaryMovie, ignored);
    }
    lastRecording_ = *kept;
    if (preferences_.captureCopy())
        putOnPasteboard(*kept);
    showRecordingPreview({*kept, std::move(poster), movie.duration, kept->extension() == ".gif", screen});
    if (!movie.stoppedEarly.isEmpty())
        Toast::show(L("The recording stopped early: %@", movie.stoppedEarly), QStringLiteral("exclamationmark.triangle.fill"));
}

std::optional<std::filesystem::path> CaptureRecording::keepRecording(const std::filesystem::path& file)
{
    const std::filesystem::path folder = preferences_.captureFolder();
    try {
        std::filesystem::create_directories(folder);
        std::string ext = file.extension().string();
        if (!ext.empty())
            ext.erase(0, 1);
        const std::string named = RecordingFiles::recordingName(
            double(QDateTime::currentMSecsSinceEpoch()) / 1000.0, localTimeZone(), ext);
        return RecordingFiles::moveInto(file, folder, named);
    } catch (const std::exception& error) {
        qWarning("The recording stays at %s", file.c_str());
        capture_.report(error);
        return std::nullopt;
    }
}

void CaptureRecording::putOnPasteboard(const std::filesystem::path& file)
{
    desktop::PasteboardItem item;
    item.setString(desktop::pasteboardType::fileURL,
        QUrl::fromLocalFile(QString::fromStdString(file.string())).toString(QUrl::FullyEncoded).toStdString());
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".gif") {
        QFile bytes(QString::fromStdString(file.string()));
        if (bytes.open(QIODevice::ReadOnly))
            item.setData(desktop::pasteboardType::gif, bytes.readAll());
    }
    desktop::Pasteboard& pasteboard = desktop::Pasteboard::general();
    pasteboard.clearContents();
    pasteboard.writeItems({item});
}

void CaptureRecording::showRecordingPreview(const Delivered& delivered)
{
    if (preferences_.capturePreview() && showPreview_) {
        showPreview_(delivered);
        return;
    }
    const QString folder = QString::fromStdString(delivered.file.parent_path().filename().string());
    Toast::show(L("Recording saved to %@", folder), QStringLiteral("record.circle"));
}

void CaptureRecording::makeGIF(const std::filesystem::path& movie, const desktop::Screen& screen)
{
    Toast::show(L("Making GIF…"), QStringLiteral("photo.stack"));
    const std::string named = movie.stem().string() + ".gif";
    const auto gif = CaptureGeometry::freeURL(named, movie.parent_path());
    inBackground([this, movie, screen, gif] {
        std::exception_ptr failure;
        try {
            GIFMaker::make(movie, gif, gifFPS, gifMaxWidth);
        } catch (...) {
            failure = std::current_exception();
        }
        const double duration = failure ? 0 : movieDuration(movie);
        QImage first(QString::fromStdString(gif.string()));
        return [this, screen, gif, failure, duration, first] {
            if (failure) {
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& error) {
                    capture_.report(error);
                }
                return;
            }
            if (preferences_.captureCopy())
                putOnPasteboard(gif);
            lastRecording_ = gif;
            showRecordingPreview({gif, first.isNull() ? std::nullopt : std::optional<QImage>(first), duration, true, screen});
        };
    });
}

} // namespace quillmere
